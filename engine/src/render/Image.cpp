/*
 * Turns encoded picture bytes into tightly packed RGBA rows in memory, and writes such rows out as
 * a PNG file. Both directions pass through an SDL surface that is freed before the call returns,
 * so no SDL object outlives it. Decoding reports a failure through an optional string, writing
 * through the log.
 */
#include "engine/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <mutex>

#include "engine/Log.h"

namespace eng {

namespace {
// SDL2_image loads its codecs on first use without a lock; the loader thread and the main thread
// may both decode, so the codecs are loaded once up front.
void loadCodecsOnce() {
    static std::once_flag once;
    std::call_once(once, []() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}
}  // namespace

bool Image::decode(const unsigned char* bytes, size_t length, std::string* error) {
    loadCodecsOnce();
    // The old picture is dropped before any check, so a failed decode leaves an empty image and
    // not the previous one.
    width_ = height_ = 0;
    pixels_.clear();
    if (!bytes || length == 0 || length > static_cast<size_t>(INT_MAX)) {
        if (error)
            *error = "no data";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(length));
    if (!rw) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    // The second argument makes SDL_image close rw itself, on failure too, so it must not be
    // closed again here.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        if (error)
            *error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    if (SDL_MUSTLOCK(rgba))
        SDL_LockSurface(rgba);
    width_ = rgba->w;
    height_ = rgba->h;
    const size_t row = static_cast<size_t>(width_) * 4;
    pixels_.resize(row * static_cast<size_t>(height_));
    // Copied row by row because a surface's pitch may be larger than width * 4, while pixels_
    // holds no padding.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&pixels_[row * y],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * y, row);
    if (SDL_MUSTLOCK(rgba))
        SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return width_ > 0 && height_ > 0;
}

bool Image::writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    loadCodecsOnce();
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        logError("Image: cannot write %s: %dx%d does not match %zu bytes", path.c_str(), width, height,
                 rgba.size());
        return false;
    }
    // The surface borrows the caller's pixels, so rgba must stay alive until the save is done;
    // SDL_FreeSurface leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        logError("Image: cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        logError("Image: cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
