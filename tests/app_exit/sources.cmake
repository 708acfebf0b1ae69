# The real app's runs and how they end: ended again and again while the platform still has reports
# on their way, several games in a row, a game that cannot end. About fifteen seconds, so it runs
# with the slow tests.
corvanta_test_suite(tests_app_exit slow
  ${MODULE_DIR}/AppExitTest.cpp
)
target_compile_definitions(tests_app_exit PRIVATE CORVANTA_BINARY="$<TARGET_FILE:corvanta>")
add_dependencies(tests_app_exit corvanta)
if(TARGET corvanta_platform_jar)
  add_dependencies(tests_app_exit corvanta_platform_jar)
  target_compile_definitions(tests_app_exit PRIVATE CORVANTA_HAVE_PLATFORM_JAR=1)
endif()
