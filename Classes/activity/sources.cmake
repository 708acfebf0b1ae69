list(APPEND GAME_SOURCES
  ${MODULE_DIR}/ActivityBotRule.cpp
  ${MODULE_DIR}/ActivityConfigMgr.cpp
  ${MODULE_DIR}/ActivityEnterView.cpp
  ${MODULE_DIR}/ActivityGameBoard.cpp
  ${MODULE_DIR}/ActivityGameData.cpp
  ${MODULE_DIR}/ActivityOverDialog.cpp
  ${MODULE_DIR}/ActivityTheme.cpp
  ${MODULE_DIR}/ActivityTipView.cpp
  ${MODULE_DIR}/ActivityTouchBoard.cpp
  ${MODULE_DIR}/CollectionDisplayDialog.cpp
  ${MODULE_DIR}/GameTopBaseDialog.cpp
  ${MODULE_DIR}/ProgressNode.cpp
)
