corvanta_bench(bench_board ${MODULE_DIR}/BoardBench.cpp ${MODULE_DIR}/CountingNew.cpp)
