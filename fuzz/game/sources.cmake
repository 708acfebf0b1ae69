corvanta_fuzz(fuzz_game_info ${MODULE_DIR}/FuzzGameInfo.cpp)
