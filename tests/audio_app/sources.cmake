# The real binary playing a scripted game through SDL_mixer on SDL's disk audio driver.
if(TARGET engine_sdl)
  pkg_check_modules(AUDIO_APP_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer)
  corvanta_test_suite(tests_audio_app unit ${MODULE_DIR}/DiskAudioAppTest.cpp)
  target_link_libraries(tests_audio_app PRIVATE PkgConfig::AUDIO_APP_SDL)
  target_compile_definitions(tests_audio_app PRIVATE CORVANTA_EXE="$<TARGET_FILE:corvanta>")
  add_dependencies(tests_audio_app corvanta)
endif()
