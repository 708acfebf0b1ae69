corvanta_fuzz(fuzz_store_open ${MODULE_DIR}/FuzzStoreOpen.cpp)
