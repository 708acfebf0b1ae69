# The JNI helper and its two backings: the in-process fake registry, and a Java VM. The VM backing
# needs only the JDK's jni.h at build time; libjvm is opened with dlopen at run time, so the game
# runs where no JVM is installed and --platform stub/none never touches one.
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
list(APPEND ENGINE_SOURCES
  ${MODULE_DIR}/JniFakeRegistry.cpp
  ${MODULE_DIR}/JniHelper.cpp
  ${MODULE_DIR}/JniSignature.cpp
  ${MODULE_DIR}/JniText.cpp
  ${MODULE_DIR}/JniValue.cpp
  ${MODULE_DIR}/JniVm.cpp
)
# jni.h reaches every user of the engine (the game's native callbacks take JNI types).
if(NOT TARGET corvanta_jni_headers)
  add_library(corvanta_jni_headers INTERFACE)
  target_include_directories(corvanta_jni_headers INTERFACE ${JNI_INCLUDE_DIRS})
endif()
list(APPEND ENGINE_LIBS corvanta_jni_headers ${CMAKE_DL_LIBS})
