corvanta_bench(bench_game_screen ${MODULE_DIR}/GameScreenBench.cpp)
target_link_libraries(bench_game_screen PRIVATE corvanta_app)
target_compile_definitions(bench_game_screen PRIVATE CORVANTA_BUILT_ASSETS="${CMAKE_BINARY_DIR}/assets")
