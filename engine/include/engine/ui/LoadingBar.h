#pragma once
// A bar that shows `percent` (0..100) of its picture, filling from the left or the right.

#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };
    static LoadingBar* create();
    static LoadingBar* create(const std::string& picture, float percent = 0.f,
                              PictureSource source = PictureSource::Frame);
    std::string getDescription() const override { return "LoadingBar"; }

    void loadTexture(const std::string& picture, PictureSource source = PictureSource::Frame);
    const std::string& getPicture() const { return picture_; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d);
    Direction getDirection() const { return direction_; }
    // The part of the picture shown, in the picture's texture pixels.
    Rect getShownRect() const;
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

    LoadingBar() = default;

protected:
    ~LoadingBar() override;
    Widget* createCloneInstance() const override { return LoadingBar::create(); }
    void copySpecialProperties(const Widget* from) override;

private:
    void updateBar();
    std::string picture_;
    PictureSource source_ = PictureSource::Frame;
    Sprite* renderer_ = nullptr;  // retained
    Rect fullRect_;
    float percent_ = 0.f;
    Direction direction_ = Direction::Left;
};

}  // namespace eng::ui
