corvanta_test_suite(tests_dialogs unit
  ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp
  ${MODULE_DIR}/DrawnGameScreen.cpp
  ${MODULE_DIR}/RestartDialogTest.cpp
  ${MODULE_DIR}/ProgressTouchDialogTest.cpp
  ${MODULE_DIR}/TipsDialogTest.cpp
  ${MODULE_DIR}/TipsDialogScreenTest.cpp
  ${MODULE_DIR}/ReviveDialogScreenTest.cpp
  ${MODULE_DIR}/QuitGameDialogTest.cpp
  ${MODULE_DIR}/DialogLifeTest.cpp
  ${MODULE_DIR}/../board/BoardTestSupport.cpp
  ${MODULE_DIR}/../board_tray/TrayTestSupport.cpp
  ${MODULE_DIR}/RewardTestSupport.cpp
  ${MODULE_DIR}/RotateAdsDialogTest.cpp
  ${MODULE_DIR}/RewardDialogTest.cpp
  ${MODULE_DIR}/CollectDialogTest.cpp
  ${MODULE_DIR}/RewardScreenTest.cpp
)
