corvanta_test_suite(tests_data_config unit
  ${MODULE_DIR}/GameConfigTest.cpp
)
