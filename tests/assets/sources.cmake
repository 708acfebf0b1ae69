# Checks of the generated asset pack: every path the game names exists and decodes.
pkg_check_modules(ASSET_TEST_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer)
corvanta_test_suite(tests_assets unit
  ${MODULE_DIR}/AssetPackTest.cpp
  ${MODULE_DIR}/AssetDecodeTest.cpp
  ${MODULE_DIR}/AssetGeneratorTest.cpp
  ${MODULE_DIR}/AssetEngineLoadTest.cpp
)
target_link_libraries(tests_assets PRIVATE PkgConfig::ASSET_TEST_SDL)
target_compile_definitions(tests_assets PRIVATE CORVANTA_ASSETGEN="$<TARGET_FILE:assetgen>"
                                                CORVANTA_SCRAMBLE_LIST="${CMAKE_SOURCE_DIR}/tools/scramble/scrambled.txt"
                                                CORVANTA_PLAIN_ASSETS="${CMAKE_BINARY_DIR}/assets-plain")
