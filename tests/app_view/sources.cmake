set(CORVANTA_TEST_EXTRA_LIBS corvanta_app)
corvanta_test_suite(tests_app_view unit
  ${MODULE_DIR}/AppViewTest.cpp
  ${MODULE_DIR}/StartFrameTest.cpp
)
unset(CORVANTA_TEST_EXTRA_LIBS)
