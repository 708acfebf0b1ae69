corvanta_fuzz(fuzz_piece_config ${MODULE_DIR}/FuzzPieceConfig.cpp)
