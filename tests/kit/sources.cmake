# The shared support library itself (tests/support/kit): folders, files and child processes.
corvanta_test_suite(tests_kit unit ${MODULE_DIR}/KitTest.cpp)
