list(APPEND GAME_SOURCES
  ${MODULE_DIR}/GameLayerData.cpp
  ${MODULE_DIR}/GameLayer.cpp
  ${MODULE_DIR}/GameScreenParts.cpp
  ${MODULE_DIR}/InterstitialPacing.cpp
  ${MODULE_DIR}/NewGameOverLayer.cpp
  ${MODULE_DIR}/NewGameTopLayer.cpp
  ${MODULE_DIR}/PauseMenu.cpp
)
