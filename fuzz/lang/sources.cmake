corvanta_fuzz(fuzz_string_table ${MODULE_DIR}/FuzzStringTable.cpp)
corvanta_fuzz(fuzz_language_list ${MODULE_DIR}/FuzzLanguageList.cpp)
corvanta_fuzz(fuzz_text_runs ${MODULE_DIR}/FuzzTextRuns.cpp)
target_include_directories(fuzz_text_runs PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
