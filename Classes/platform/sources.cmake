list(APPEND GAME_SOURCES
  ${MODULE_DIR}/CAndroidIosDelegate.cpp
  ${MODULE_DIR}/CJavaHelper.cpp
  ${MODULE_DIR}/CPlatformDelegate.cpp
)
