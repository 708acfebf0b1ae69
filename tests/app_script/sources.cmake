set(CORVANTA_TEST_EXTRA_LIBS corvanta_app)
corvanta_test_suite(tests_app_script unit
  ${MODULE_DIR}/ScriptTest.cpp
  ${MODULE_DIR}/ScriptRunnerTest.cpp
)
unset(CORVANTA_TEST_EXTRA_LIBS)
