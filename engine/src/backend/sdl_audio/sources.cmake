# Desktop sound on SDL_mixer.
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
list(APPEND ENGINE_SDL_SOURCES
  ${MODULE_DIR}/SdlMixerBackend.cpp
)
list(APPEND ENGINE_SDL_LIBS PkgConfig::SDL2_MIXER)
