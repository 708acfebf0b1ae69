#pragma once
// Picture files in and out: PNG/JPEG bytes to RGBA8 pixels (SDL2_image), and RGBA8 pixels to a PNG
// file. Both are safe to call from a loader thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image {
public:
    // Decodes `length` bytes; false (with the reason in `error`) when they are not a picture.
    bool decode(const unsigned char* bytes, size_t length, std::string* error = nullptr);
    // Writes RGBA8 pixels, rows from the top, as PNG. False (and a log line) on failure.
    static bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    std::vector<uint8_t> takePixels() { return std::move(pixels_); }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace eng
