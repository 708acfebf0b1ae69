corvanta_bench(bench_game_screen ${MODULE_DIR}/GameScreenBench.cpp)
target_link_libraries(bench_game_screen PRIVATE corvanta_app)
corvanta_bench(bench_clear_frame ${MODULE_DIR}/ClearFrameBench.cpp)
target_link_libraries(bench_clear_frame PRIVATE corvanta_app)
