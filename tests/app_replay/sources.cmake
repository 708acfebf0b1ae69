corvanta_test_suite(tests_app_replay unit ${MODULE_DIR}/ReplayTest.cpp)
target_compile_definitions(tests_app_replay PRIVATE CORVANTA_EXE="$<TARGET_FILE:corvanta>")
add_dependencies(tests_app_replay corvanta)
