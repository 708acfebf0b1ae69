#pragma once
// Text of any script the game offers, as a Cairo path: the line is split into runs by the bidi
// algorithm and by face (the engine's TextRuns, so pictures and run-time labels agree), each run is
// shaped with HarfBuzz and its glyph outlines are appended to the path. Faces: the bold text face
// first, then the system's Arabic and CJK faces (the regional CJK forms follow the language).

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

class ShapedText {
public:
    // `fontDir` holds the text face (DejaVuSans-Bold.ttf); the fallbacks come from the system.
    explicit ShapedText(const std::string& fontDir);
    ~ShapedText();
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    // The language of the texts drawn next ("ja", "zh-Hant" ...): picks the CJK faces' forms.
    void setLanguage(const std::string& tag);
    // Appends the text's outlines to the current path with its pen start at (x, y) on the baseline;
    // returns the advance width.
    double appendPath(cairo_t* cr, const std::string& text, double size, double x, double y);
    // Advance width and ink box (relative to the pen start on the baseline) at `size`. `cr` must
    // belong to a surface a few times the text's size.
    void measure(cairo_t* cr, const std::string& text, double size, double& advance, double& inkLeft,
                 double& inkTop, double& inkWidth, double& inkHeight);
    // False when not even the text face opened.
    bool ok() const { return !faces_.empty(); }
    // The face files found, for the log.
    std::vector<std::string> faceFiles() const;

private:
    struct Face;
    void openFaces();
    int chooseFace(uint32_t cp, int script, int previous) const;
    std::string fontDir_;
    std::string language_;
    void* library_ = nullptr;  // FT_Library
    std::vector<Face*> faces_;
};

}  // namespace assetgen
