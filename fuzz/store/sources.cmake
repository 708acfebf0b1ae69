corvanta_fuzz(fuzz_store_open ${MODULE_DIR}/FuzzStoreOpen.cpp)
corvanta_fuzz(fuzz_store_line ${MODULE_DIR}/FuzzStoreLine.cpp)
target_link_libraries(fuzz_store_line PRIVATE corvanta_app)
