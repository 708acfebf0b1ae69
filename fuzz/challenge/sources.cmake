corvanta_fuzz(fuzz_challenge_records ${MODULE_DIR}/FuzzChallengeRecords.cpp)
