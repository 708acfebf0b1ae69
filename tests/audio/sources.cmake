corvanta_test_suite(tests_audio unit
  ${MODULE_DIR}/AudioEngineTest.cpp
  ${MODULE_DIR}/AudioTest.cpp
)
# The SDL_mixer backend, on SDL's dummy audio driver.
target_sources(tests_audio PRIVATE ${MODULE_DIR}/SdlMixerBackendTest.cpp)
target_link_libraries(tests_audio PRIVATE engine_sdl)
