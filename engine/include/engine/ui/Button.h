#pragma once
// A button with normal, pressed and disabled pictures (sheet frames or files) and an optional title.

#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
class Label;
}  // namespace eng

namespace eng::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", PictureSource source = PictureSource::Frame);
    bool init() override;
    std::string getDescription() const override { return "Button"; }

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      PictureSource source = PictureSource::Frame);
    void loadTextureNormal(const std::string& name, PictureSource source = PictureSource::Frame);
    void loadTexturePressed(const std::string& name, PictureSource source = PictureSource::Frame);
    void loadTextureDisabled(const std::string& name, PictureSource source = PictureSource::Frame);
    const std::string& getNormalPicture() const { return normal_; }
    const std::string& getPressedPicture() const { return pressed_; }
    const std::string& getDisabledPicture() const { return disabled_; }
    PictureSource getPictureSource() const { return source_; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    // The title's TrueType font (a path the file search finds); empty: the label's default face.
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleColor(const Color3B& color);
    // Without a pressed picture a held button zooms by this much (0 turns it off).
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // The picture currently shown: 0 normal, 1 pressed, 2 disabled.
    int getShownState() const;

    void setContentSize(const Size& size) override;
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

    Button() = default;

protected:
    ~Button() override;
    Widget* createCloneInstance() const override { return Button::create(); }
    void copySpecialProperties(const Widget* from) override;
    void onPressStateChanged() override;

private:
    Sprite* makeRenderer(const std::string& name) const;
    void fitRenderers();

    std::string normal_, pressed_, disabled_;
    PictureSource source_ = PictureSource::Frame;
    Sprite* normalR_ = nullptr;  // retained, drawn by the button
    Sprite* pressedR_ = nullptr;
    Sprite* disabledR_ = nullptr;
    Label* title_ = nullptr;
    std::string titleText_;
    float titleSize_ = 24.f;
    std::string titleFont_;
    Color3B titleColor_ = Color3B::WHITE;
    float zoomScale_ = 0.1f;
    bool sizeFromFile_ = true;
};

}  // namespace eng::ui
