list(APPEND GAME_SOURCES
  ${MODULE_DIR}/BasicDialog.cpp
  ${MODULE_DIR}/BasicLayer.cpp
  ${MODULE_DIR}/DataDecode.cpp
  ${MODULE_DIR}/DialogFactory.cpp
  ${MODULE_DIR}/DialogMgr.cpp
  ${MODULE_DIR}/GameLoadingLayer.cpp
  ${MODULE_DIR}/LoadingView.cpp
  ${MODULE_DIR}/ResourceHandler.cpp
  ${MODULE_DIR}/ScreenBackground.cpp
  ${MODULE_DIR}/SplashLayer.cpp
  ${MODULE_DIR}/Toast.cpp
)
