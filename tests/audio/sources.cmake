corvanta_test_suite(tests_audio unit
  ${MODULE_DIR}/AudioEngineTest.cpp
  ${MODULE_DIR}/AudioTest.cpp
)
# The SDL_mixer backend, on SDL's dummy audio driver: the pack's sounds decoded through it, and on
# the disk driver, paced by the game clock.
target_sources(tests_audio PRIVATE ${MODULE_DIR}/SdlMixerBackendTest.cpp ${MODULE_DIR}/SoundPackTest.cpp
                                   ${MODULE_DIR}/DiskPacingTest.cpp)
target_include_directories(tests_audio PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
target_link_libraries(tests_audio PRIVATE engine_sdl corvanta_app)
