corvanta_test_suite(tests_activity unit
  ${MODULE_DIR}/ActivityConfigTest.cpp
  ${MODULE_DIR}/ActivityFormatsTest.cpp
)
