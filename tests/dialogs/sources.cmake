corvanta_test_suite(tests_dialogs unit
  ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp
  ${MODULE_DIR}/RestartDialogTest.cpp
  ${MODULE_DIR}/ProgressTouchDialogTest.cpp
  ${MODULE_DIR}/TipsDialogTest.cpp
  ${MODULE_DIR}/TipsDialogScreenTest.cpp
  ${MODULE_DIR}/ReviveDialogScreenTest.cpp
  ${MODULE_DIR}/QuitGameDialogTest.cpp
  ${MODULE_DIR}/DialogLifeTest.cpp
)
