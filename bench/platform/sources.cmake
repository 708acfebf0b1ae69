corvanta_bench(bench_platform ${MODULE_DIR}/PlatformBridgeBench.cpp)
