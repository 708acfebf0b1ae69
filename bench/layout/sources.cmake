corvanta_bench(bench_layout ${MODULE_DIR}/LayoutBench.cpp)
