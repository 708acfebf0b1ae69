list(APPEND GAME_SOURCES
  ${MODULE_DIR}/AdsClickLimiter.cpp
  ${MODULE_DIR}/AdsMode.cpp
  ${MODULE_DIR}/CAdsDelegate.cpp
  ${MODULE_DIR}/CAndroidIosDelegate.cpp
  ${MODULE_DIR}/CJavaHelper.cpp
  ${MODULE_DIR}/CPlatformCallbacks.cpp
  ${MODULE_DIR}/CPlatformDelegate.cpp
  ${MODULE_DIR}/CPlatformSetup.cpp
  ${MODULE_DIR}/CPlatformStandIn.cpp
  ${MODULE_DIR}/GameCenterPlatform.cpp
  ${MODULE_DIR}/RankBoard.cpp
  ${MODULE_DIR}/StandInBoard.cpp
  ${MODULE_DIR}/StandInPages.cpp
  ${MODULE_DIR}/PlatformProperties.cpp
  ${MODULE_DIR}/RemoteDefaults.cpp
  ${MODULE_DIR}/VideoAdsHandler.cpp
)
# The build tree's jar of the Java stand-in (platform/java), the last place the game looks for it.
set_source_files_properties(${MODULE_DIR}/CPlatformSetup.cpp PROPERTIES
  COMPILE_DEFINITIONS "CORVANTA_PLATFORM_JAR_PATH=\"${CMAKE_BINARY_DIR}/corvanta-platform.jar\"")
