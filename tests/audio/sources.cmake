corvanta_test_suite(tests_audio unit
  ${MODULE_DIR}/AudioEngineTest.cpp
  ${MODULE_DIR}/AudioTest.cpp
)
