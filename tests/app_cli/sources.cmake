set(CORVANTA_TEST_EXTRA_LIBS corvanta_app)
corvanta_test_suite(tests_app_cli unit
  ${MODULE_DIR}/NumberParseTest.cpp
  ${MODULE_DIR}/CliTest.cpp
)
unset(CORVANTA_TEST_EXTRA_LIBS)
target_compile_definitions(tests_app_cli PRIVATE CORVANTA_EXE="$<TARGET_FILE:corvanta>")
add_dependencies(tests_app_cli corvanta)
