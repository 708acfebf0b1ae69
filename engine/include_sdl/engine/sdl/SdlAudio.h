#pragma once
// Desktop sound on SDL_mixer (engine_sdl only; the headless engine plays through the null backend).

#include <memory>

#include "engine/AudioEngine.h"

namespace eng {

// The audio engine's SDL_mixer backend; null (after one log line) when no audio device opens, so
// the caller keeps the null backend.
std::unique_ptr<AudioBackend> createSdlMixerBackend();

}  // namespace eng
