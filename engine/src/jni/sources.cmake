# The JNI helper: the fake registry always; the Java VM backing needs the JDK's jni.h (libjvm
# itself is opened at run time, so the game runs where no JVM is installed).
list(APPEND ENGINE_SOURCES
  ${MODULE_DIR}/JniFakeRegistry.cpp
  ${MODULE_DIR}/JniHelper.cpp
  ${MODULE_DIR}/JniSignature.cpp
  ${MODULE_DIR}/JniText.cpp
  ${MODULE_DIR}/JniValue.cpp
)
