list(APPEND GAME_SOURCES
  ${MODULE_DIR}/ActivityBotRule.cpp
  ${MODULE_DIR}/ActivityConfigMgr.cpp
  ${MODULE_DIR}/ActivityGameBoard.cpp
  ${MODULE_DIR}/ActivityGameData.cpp
  ${MODULE_DIR}/ActivityTheme.cpp
  ${MODULE_DIR}/ActivityTouchBoard.cpp
  ${MODULE_DIR}/GameTopBaseDialog.cpp
  ${MODULE_DIR}/LevelHomeCell.cpp
  ${MODULE_DIR}/LevelHomeView.cpp
  ${MODULE_DIR}/LevelItem.cpp
  ${MODULE_DIR}/LevelItemCommon.cpp
  ${MODULE_DIR}/LevelItemFlower.cpp
  ${MODULE_DIR}/LevelItemPlant.cpp
  ${MODULE_DIR}/LevelMapLook.cpp
)
