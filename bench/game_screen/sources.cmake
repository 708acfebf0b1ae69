corvanta_bench(bench_game_screen ${MODULE_DIR}/GameScreenBench.cpp)
target_link_libraries(bench_game_screen PRIVATE corvanta_app)
