corvanta_test_suite(tests_board_tray unit
  ${MODULE_DIR}/../board/BoardTestSupport.cpp
  ${MODULE_DIR}/TrayTestSupport.cpp
  ${MODULE_DIR}/TrayTouchTest.cpp
  ${MODULE_DIR}/TrayRefillTest.cpp
  ${MODULE_DIR}/RotateButtonTest.cpp
  ${MODULE_DIR}/MagnetButtonTest.cpp
)
