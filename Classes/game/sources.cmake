list(APPEND GAME_SOURCES
  ${MODULE_DIR}/GameLayerData.cpp
)
