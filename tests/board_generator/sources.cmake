corvanta_test_suite(tests_board_generator unit
  ${MODULE_DIR}/CellTypeMgrTest.cpp
)
target_compile_definitions(tests_board_generator PRIVATE CORVANTA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
