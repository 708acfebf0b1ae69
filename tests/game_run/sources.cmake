# The real corvanta binary driven by input scripts through the game's power-ups.
corvanta_test_suite(tests_game_run integration ${MODULE_DIR}/StarFlightRunTest.cpp)
target_compile_definitions(tests_game_run PRIVATE CORVANTA_EXE="$<TARGET_FILE:corvanta>")
add_dependencies(tests_game_run corvanta)
