#pragma once
// A picture widget (sheet frame or file), stretched to its content size once one is set.

#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
class NineSliceSprite;
}  // namespace eng

namespace eng::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& picture, PictureSource source = PictureSource::Frame);
    std::string getDescription() const override { return "ImageView"; }

    void loadTexture(const std::string& picture, PictureSource source = PictureSource::Frame);
    const std::string& getPicture() const { return picture_; }
    // Draws the picture cut in nine, keeping `inset` pixels of every border unstretched; a negative
    // inset stretches the whole picture (the default).
    void setSliceInset(float inset);
    float getSliceInset() const { return sliceInset_; }
    PictureSource getPictureSource() const { return source_; }
    void setContentSize(const Size& size) override;
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

    ImageView() = default;

protected:
    ~ImageView() override;
    Widget* createCloneInstance() const override { return ImageView::create(); }
    void copySpecialProperties(const Widget* from) override;

private:
    void fit();
    std::string picture_;
    PictureSource source_ = PictureSource::Frame;
    Sprite* renderer_ = nullptr;        // retained
    NineSliceSprite* slice_ = nullptr;  // retained, used instead of renderer_ when sliced
    float sliceInset_ = -1.f;
    bool sizeFromFile_ = true;
};

}  // namespace eng::ui
