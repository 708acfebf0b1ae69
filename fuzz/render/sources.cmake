corvanta_fuzz(fuzz_sheet ${MODULE_DIR}/SheetFuzz.cpp)
corvanta_fuzz(fuzz_bmfont ${MODULE_DIR}/BMFontFuzz.cpp)
# The font parser is internal to the engine.
target_include_directories(fuzz_bmfont PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
