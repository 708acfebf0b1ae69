list(APPEND GAME_SOURCES
  ${MODULE_DIR}/DataDecode.cpp
  ${MODULE_DIR}/LoadingView.cpp
  ${MODULE_DIR}/ResourceHandler.cpp
)
