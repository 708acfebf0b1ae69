#pragma once
// The DejaVu faces of the system, opened with FreeType and handed to Cairo. When a file is missing
// the face falls back to Cairo's built-in sans face with a log line, so the pack is still built.

#include <cairo.h>

#include <string>

namespace assetgen {

class Fonts {
public:
    static constexpr const char* kDefaultDir = "/usr/share/fonts/truetype/dejavu";
    explicit Fonts(const std::string& dir);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    cairo_font_face_t* bold() const { return bold_; }
    cairo_font_face_t* regular() const { return regular_; }
    bool fromFiles() const { return fromFiles_; }
    const std::string& dir() const { return dir_; }

private:
    cairo_font_face_t* open(const std::string& file, bool boldFallback);
    std::string dir_;
    void* library_ = nullptr;  // FT_Library
    cairo_font_face_t* bold_ = nullptr;
    cairo_font_face_t* regular_ = nullptr;
    bool fromFiles_ = true;
};

}  // namespace assetgen
