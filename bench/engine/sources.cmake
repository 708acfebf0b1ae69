corvanta_bench(bench_engine
  ${MODULE_DIR}/TickBench.cpp
)
