corvanta_fuzz(fuzz_activity_list ${MODULE_DIR}/FuzzActivityList.cpp)
corvanta_fuzz(fuzz_activity_levels ${MODULE_DIR}/FuzzActivityLevels.cpp)
corvanta_fuzz(fuzz_activity_snapshot ${MODULE_DIR}/FuzzActivitySnapshot.cpp)
