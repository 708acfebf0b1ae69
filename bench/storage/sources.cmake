corvanta_bench(bench_storage ${MODULE_DIR}/StoreBench.cpp)
