set(CORVANTA_TEST_EXTRA_LIBS corvanta_app)
corvanta_test_suite(tests_app_store unit
  ${MODULE_DIR}/StoreToolsTest.cpp
)
unset(CORVANTA_TEST_EXTRA_LIBS)
