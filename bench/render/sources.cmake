corvanta_bench(bench_render ${MODULE_DIR}/RenderBench.cpp)
