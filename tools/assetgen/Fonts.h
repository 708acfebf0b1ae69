#pragma once
// The DejaVu faces of the system, opened with FreeType and handed to Cairo. When a file is missing
// the face falls back to Cairo's built-in sans face with a log line, so the pack is still built.
// The display face (bold and rounded: buttons, titles, numbers) is Dosis ExtraBold from Debian's
// fonts-dosis (SIL Open Font License); the pack ships it as "fonts/display.otf" with its licence so
// the game's labels use the same face. Without it the display face is the bold one, logged.

#include <cairo.h>

#include <string>

namespace assetgen {

class Pack;

class Fonts {
public:
    static constexpr const char* kDefaultDir = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* kDefaultDisplay = "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf";
    // Where the pack ships the display face and its licence.
    static constexpr const char* kPackDisplay = "fonts/display.otf";
    static constexpr const char* kPackDisplayLicence = "fonts/display-LICENSE.txt";
    explicit Fonts(const std::string& dir, const std::string& displayFile = kDefaultDisplay);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    cairo_font_face_t* bold() const { return bold_; }
    cairo_font_face_t* regular() const { return regular_; }
    cairo_font_face_t* display() const { return display_ ? display_ : bold_; }
    // Copies the display face and its licence into the pack (nothing when it did not open).
    void shipDisplay(Pack& pack) const;
    bool fromFiles() const { return fromFiles_; }
    const std::string& dir() const { return dir_; }

private:
    cairo_font_face_t* open(const std::string& file, bool boldFallback);
    std::string dir_;
    cairo_font_face_t* openOptional(const std::string& file);
    void* library_ = nullptr;  // FT_Library
    cairo_font_face_t* bold_ = nullptr;
    cairo_font_face_t* regular_ = nullptr;
    cairo_font_face_t* display_ = nullptr;
    std::string displayFile_;
    bool fromFiles_ = true;
};

}  // namespace assetgen
