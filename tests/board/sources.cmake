corvanta_test_suite(tests_board unit
  ${MODULE_DIR}/BoardTestSupport.cpp
  ${MODULE_DIR}/CellShapesTest.cpp
  ${MODULE_DIR}/BoardBitsTest.cpp
  ${MODULE_DIR}/CellTest.cpp
  ${MODULE_DIR}/BoardRenderTest.cpp
  ${MODULE_DIR}/GridTest.cpp
  ${MODULE_DIR}/GameBoardScanTest.cpp
  ${MODULE_DIR}/GameBoardMoveTest.cpp
  ${MODULE_DIR}/GameBoardStateTest.cpp
  ${MODULE_DIR}/GameBoardMagnetTest.cpp
)
