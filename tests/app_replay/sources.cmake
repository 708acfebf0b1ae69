corvanta_test_suite(tests_app_replay unit ${MODULE_DIR}/ReplayTest.cpp)
add_dependencies(tests_app_replay corvanta)  # run through kit::run(kit::appBinary(), ...)
