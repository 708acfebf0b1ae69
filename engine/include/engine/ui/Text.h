/*
 * Two widgets that keep their own copies of the string and font settings and hold the Label that
 * belongs to them through a single pointer. The setters change the stored values, and each class
 * has a private rebuild() apart from draw(). Cloning goes through the Widget hooks:
 * createCloneInstance() gives an empty widget of the same class, and copySpecialProperties() is
 * the place where the fields declared here are carried over.
 */
#pragma once
// Text widgets: TrueType text (Text) and bitmap-font text (TextBMFont).

#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class Label;
}

namespace eng::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& font, float size);
    // The kind reported is "Label", not the class name, so code that compares descriptions has to
    // look for that string.
    std::string getDescription() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return size_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // Wraps the text into lines of at most this width, centred (0: one line, as wide as the text).
    void setTextAreaWidth(float width);
    float getTextAreaWidth() const { return areaWidth_; }
    // A drop shadow of the glyphs, `offset` away (y up).
    void enableShadow(const Color4B& color, const Size& offset);
    bool hasShadow() const { return shadow_; }
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

    Text() = default;

protected:
    // Protected, so outside code can neither delete a Text nor put one on the stack; its life is
    // governed by reference counting.
    ~Text() override;
    Widget* createCloneInstance() const override { return Text::create(); }
    void copySpecialProperties(const Widget* from) override;

private:
    void rebuild();
    std::string text_, font_;
    float size_ = 24.f;
    Color4B textColor_{255, 255, 255, 255};
    float areaWidth_ = 0.f;
    bool shadow_ = false;
    Color4B shadowColor_;
    Size shadowOffset_;
    // Null in a newly constructed widget, so code that uses it can't take a label for granted.
    Label* label_ = nullptr;  // retained
};

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    std::string getDescription() const override { return "TextBMFont"; }

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fnt_; }
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

    TextBMFont() = default;

protected:
    ~TextBMFont() override;
    Widget* createCloneInstance() const override { return TextBMFont::create(); }
    void copySpecialProperties(const Widget* from) override;

private:
    void rebuild();
    std::string text_, fnt_;
    Label* label_ = nullptr;  // retained
};

}  // namespace eng::ui
