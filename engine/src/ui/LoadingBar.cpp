/*
 * Shows a progress bar by cropping its picture to the percentage instead of scaling it.
 * loadTexture records the whole texture rectangle, and a change of percentage or direction makes
 * updateBar cut the shown part out of it again.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"

namespace eng::ui {

LoadingBar* LoadingBar::create() {
    return makeAutoreleased<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& picture, float percent, PictureSource source) {
    LoadingBar* bar = create();
    if (!bar)
        return nullptr;
    bar->loadTexture(picture, source);
    bar->setPercent(percent);
    return bar;
}

LoadingBar::~LoadingBar() {
    if (renderer_)
        renderer_->release();
}

void LoadingBar::loadTexture(const std::string& picture, PictureSource source) {
    picture_ = picture;
    source_ = source;
    if (renderer_)
        renderer_->release();
    renderer_ = nullptr;
    if (picture.empty())
        return;
    renderer_ =
        source == PictureSource::Frame ? Sprite::createWithSpriteFrameName(picture) : Sprite::create(picture);
    if (!renderer_)
        return;
    renderer_->retain();
    // Read before updateBar narrows the sprite's rectangle. Later cuts start from this copy, so
    // the bar can grow again after shrinking.
    fullRect_ = renderer_->getTextureRect();
    setContentSize(renderer_->getContentSize());
    updateBar();
}

void LoadingBar::setPercent(float percent) {
    // NaN is tested apart because std::clamp would not bring it into the range.
    percent_ = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
    updateBar();
}

void LoadingBar::setDirection(Direction d) {
    direction_ = d;
    updateBar();
}

// Direction::Right keeps the right end of the picture. A rectangle 200 wide at x 10 gives, at 25
// percent, a width of 50 at x 160; Direction::Left would leave x at 10.
Rect LoadingBar::getShownRect() const {
    Rect r = fullRect_;
    float w = fullRect_.size.width * percent_ / 100.f;
    if (direction_ == Direction::Right)
        r.origin.x += fullRect_.size.width - w;
    r.size.width = w;
    return r;
}

void LoadingBar::updateBar() {
    if (!renderer_)
        return;
    Rect shown = getShownRect();
    renderer_->setTextureRect(shown, renderer_->isTextureRectRotated());
    // The shown part stays where it sits in the full bar.
    renderer_->setAnchorPoint(Vec2(direction_ == Direction::Left ? 0.f : 1.f, 0.5f));
    const Size& box = getContentSize();
    renderer_->setPosition(direction_ == Direction::Left ? 0.f : box.width, box.height / 2.f);
}

void LoadingBar::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (!renderer_ || percent_ <= 0.f)
        return;
    renderer_->updateDisplayedOpacity(getDisplayedOpacity());
    renderer_->updateDisplayedColor(getDisplayedColor());
    renderer_->visit(queue, nodeToWorld);
}

void LoadingBar::copySpecialProperties(const Widget* from) {
    auto* b = dynamic_cast<const LoadingBar*>(from);
    if (!b)
        return;
    // Set first, so that the cuts made by loadTexture and setPercent already use it.
    direction_ = b->direction_;
    loadTexture(b->picture_, b->source_);
    setPercent(b->percent_);
}

}  // namespace eng::ui
