corvanta_fuzz(fuzz_platform_text ${MODULE_DIR}/FuzzPlatformText.cpp)
