# Checks of the generated asset pack: every path the game names exists and decodes; the catalogue
# of those paths, the asset validation on damaged copies of the pack, and the real binary on them.
pkg_check_modules(ASSET_TEST_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer)
set(CORVANTA_TEST_EXTRA_LIBS corvanta_app)
corvanta_test_suite(tests_assets unit
  ${MODULE_DIR}/AssetPackTest.cpp
  ${MODULE_DIR}/AssetDecodeTest.cpp
  ${MODULE_DIR}/AssetGeneratorTest.cpp
  ${MODULE_DIR}/AssetEngineLoadTest.cpp
  ${MODULE_DIR}/AssetCatalogueTest.cpp
  ${MODULE_DIR}/ValidateAssetsDamageTest.cpp
  ${MODULE_DIR}/AssetAppRunTest.cpp
  ${MODULE_DIR}/PackEffectsTest.cpp
)
unset(CORVANTA_TEST_EXTRA_LIBS)
target_link_libraries(tests_assets PRIVATE PkgConfig::ASSET_TEST_SDL)
target_compile_definitions(tests_assets PRIVATE CORVANTA_ASSETGEN="$<TARGET_FILE:assetgen>"
                                                CORVANTA_SCRAMBLE_LIST="${CMAKE_SOURCE_DIR}/tools/scramble/scrambled.txt"
                                                CORVANTA_PLAIN_ASSETS="${CMAKE_BINARY_DIR}/assets-plain"
                                                CORVANTA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                CORVANTA_EXE="$<TARGET_FILE:corvanta>")
add_dependencies(tests_assets corvanta)
