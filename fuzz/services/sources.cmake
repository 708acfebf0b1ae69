corvanta_fuzz(fuzz_game_service ${MODULE_DIR}/FuzzGameService.cpp)
