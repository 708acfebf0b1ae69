corvanta_bench(bench_game ${MODULE_DIR}/SaveBench.cpp)
