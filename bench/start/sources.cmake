corvanta_bench(bench_cold_start ${MODULE_DIR}/ColdStartBench.cpp)
add_dependencies(bench_cold_start corvanta)
