corvanta_fuzz(fuzz_decode ${MODULE_DIR}/FuzzDecode.cpp)
