corvanta_fuzz(fuzz_rate_times ${MODULE_DIR}/FuzzRateTimes.cpp)
