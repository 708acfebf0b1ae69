# The real corvanta binary: the power-ups and the back key driven by input scripts, and the start in a
# wide window.
corvanta_test_suite(tests_game_run integration ${MODULE_DIR}/StarFlightRunTest.cpp
  ${MODULE_DIR}/WindowStartRunTest.cpp ${MODULE_DIR}/BackKeyRunTest.cpp ${MODULE_DIR}/GameOverRunTest.cpp)
target_compile_definitions(tests_game_run PRIVATE CORVANTA_EXE="$<TARGET_FILE:corvanta>")
add_dependencies(tests_game_run corvanta)
