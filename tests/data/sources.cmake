corvanta_test_suite(tests_data unit
  ${MODULE_DIR}/GameDataTest.cpp
  ${MODULE_DIR}/SplitTest.cpp
)
