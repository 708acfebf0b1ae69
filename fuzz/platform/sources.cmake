corvanta_fuzz(fuzz_platform_text ${MODULE_DIR}/FuzzPlatformText.cpp)
corvanta_fuzz(fuzz_page_path ${MODULE_DIR}/FuzzPagePath.cpp)
