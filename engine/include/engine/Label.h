#pragma once
// Text: TrueType (SDL2_ttf) with a box, alignment, wrapping, line spacing and shadow; AngelCode
// bitmap fonts; and character maps (a picture of equal-size glyphs starting at a given character).

#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

class Texture2D;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// One laid-out quad of a label: where it sits in the label (node coordinates, y up) and the part of
// its texture it shows (pixels, origin top-left). A TrueType label has one quad per line.
struct LabelGlyph {
    Rect local;
    Rect texRect;
    Texture2D* texture = nullptr;
    int codepoint = 0;  // 0 for a TrueType line
};

class Label : public Node {
public:
    // A missing font falls back to the system's DejaVu Sans with a log line.
    static Label* createWithTTF(const std::string& text, const std::string& fontPath, float fontSize,
                                const Size& dimensions = Size(), TextHAlign hAlign = TextHAlign::Left,
                                TextVAlign vAlign = TextVAlign::Top);
    static Label* createWithBMFont(const std::string& fntPath, const std::string& text,
                                   TextHAlign hAlign = TextHAlign::Left, float maxLineWidth = 0.f);
    // Glyph k of the picture (left to right, top to bottom) shows the character startChar + k.
    static Label* createWithCharMap(const std::string& picturePath, int itemWidth, int itemHeight,
                                    int startChar);
    bool init() override;

    // The language texts are written in (a BCP 47 tag such as "ja", "zh-Hant", "ar"; "" for none).
    // It picks the regional forms of Chinese characters and the faces behind the label's own font
    // (docs/ARCHITECTURE.md, "Text"); labels laid out afterwards use it.
    static void setTextLanguage(const std::string& tag);
    static const std::string& getTextLanguage();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void setDimensions(float width, float height);
    void setAlignment(TextHAlign h, TextVAlign v);
    void setLineSpacing(float spacing);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2));
    void disableShadow();
    void setMaxLineWidth(float width);
    void setFontSize(float size);
    float getFontSize() const;
    float getLineSpacing() const;

    // The laid-out quads and the number of lines, for layout checks.
    const std::vector<LabelGlyph>& getGlyphs() const;
    int getLineCount() const;
    // False when the label's font could not be had (it then draws nothing).
    bool hasFont() const;

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

    Label();

protected:
    ~Label() override;
    // For labels of derived kinds: the createWithTTF set-up on an object made by the caller.
    bool initWithTTF(const std::string& text, const std::string& fontPath, float fontSize,
                     const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign);

private:
    void relayout();
    void layoutTTF();
    void layoutBitmap();

    std::string text_;
    struct Impl;
    Impl* impl_ = nullptr;  // font, glyph cache and laid-out quads, owned by the label
};

}  // namespace eng
