corvanta_test_suite(tests_engine_files unit
  ${MODULE_DIR}/FileUtilsTest.cpp
  ${MODULE_DIR}/DataDecodeTest.cpp
)
