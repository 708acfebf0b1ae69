/*
 * Draws a picture stretched to the node's size while its borders keep their thickness. The picture
 * is cut by two vertical and two horizontal lines taken from the cap insets, which describe the
 * stretchable middle. getSlices pairs each of the up to nine source parts with its place in the
 * node, and draw maps the parts into the frame's texture area, turned or not. Slices are worked
 * out anew on each draw, so changes to size or insets need no extra update.
 */
#include "engine/NineSliceSprite.h"

#include <algorithm>

#include "engine/RenderQueue.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace eng {

NineSliceSprite* NineSliceSprite::create(const std::string& picturePath, const Rect& capInsets) {
    Texture2D* tex = TextureCache::get().addImage(picturePath);
    SpriteFrame* frame = SpriteFrame::create(
        tex, Rect(0, 0, static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh())));
    return createWithSpriteFrame(frame, capInsets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName,
                                                            const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::get().getSpriteFrameOrPlaceholder(frameName), capInsets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    NineSliceSprite* s = makeAutoreleased<NineSliceSprite>();
    if (!s)
        return nullptr;
    s->setSpriteFrame(frame);
    s->setCapInsets(capInsets);
    return s;
}

bool NineSliceSprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

NineSliceSprite::~NineSliceSprite() {
    if (frame_)
        frame_->release();
}

// A null frame is ignored and the old one stays. A new frame also resets the content size to the
// picture's size, so a custom size has to be set afterwards; the cap insets are kept.
void NineSliceSprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    // Retained before the old frame is released, so passing the current frame again cannot destroy
    // it in between.
    frame->retain();
    if (frame_)
        frame_->release();
    frame_ = frame;
    original_ = frame->getRect().size;
    setContentSize(original_);
}

void NineSliceSprite::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
}

// Turns four border widths into the middle rectangle, using the current picture's size, so the
// frame must be set first. A picture 100 wide with left 20 and right 30 gets a middle 50 wide.
void NineSliceSprite::setInsets(float left, float top, float right, float bottom) {
    capInsets_ = Rect(left, top, std::max(0.f, original_.width - left - right),
                      std::max(0.f, original_.height - top - bottom));
}

Rect NineSliceSprite::effectiveCaps() const {
    // Insets with nothing positive in them mean "not given" and cut the picture into equal thirds.
    // Zeros passed to setInsets do not end up here, since the middle then has the picture's full
    // size.
    if (capInsets_.size.width <= 0.f && capInsets_.size.height <= 0.f && capInsets_.origin.x <= 0.f &&
        capInsets_.origin.y <= 0.f)
        return Rect(original_.width / 3.f, original_.height / 3.f, original_.width / 3.f,
                    original_.height / 3.f);
    // Clamped into the picture, so bad insets from a layout cannot reach outside it.
    float x = std::clamp(capInsets_.origin.x, 0.f, original_.width);
    float y = std::clamp(capInsets_.origin.y, 0.f, original_.height);
    // Uses the already clamped x, so the upper limit cannot drop below the lower one, which
    // std::clamp requires.
    float w = std::clamp(capInsets_.size.width, 0.f, original_.width - x);
    float h = std::clamp(capInsets_.size.height, 0.f, original_.height - y);
    return Rect(x, y, w, h);
}

float NineSliceSprite::getInsetLeft() const {
    return effectiveCaps().origin.x;
}
float NineSliceSprite::getInsetTop() const {
    return effectiveCaps().origin.y;
}
float NineSliceSprite::getInsetRight() const {
    return original_.width - effectiveCaps().getMaxX();
}
float NineSliceSprite::getInsetBottom() const {
    return original_.height - effectiveCaps().getMaxY();
}

std::vector<NineSliceSprite::Slice> NineSliceSprite::getSlices() const {
    std::vector<Slice> out;
    if (!frame_ || original_.width <= 0.f || original_.height <= 0.f)
        return out;
    const Rect caps = effectiveCaps();
    const Size& size = getContentSize();
    // Source bands, left to right and top to bottom, in picture pixels.
    const float sx[4] = {0.f, caps.getMinX(), caps.getMaxX(), original_.width};
    const float sy[4] = {0.f, caps.getMinY(), caps.getMaxY(), original_.height};
    // Borders keep their size; when the size is smaller than both borders, they shrink in proportion.
    auto bands = [](float first, float last, float total, float out4[4]) {
        float borders = first + last;
        // Borders of 20 and 30 in a total of 40 are scaled by 0.8 to 16 and 24, giving the edges
        // 0, 16, 16, 40; the middle band is then empty.
        float scale = borders > total && borders > 0.f ? total / borders : 1.f;
        out4[0] = 0.f;
        out4[1] = first * scale;
        out4[2] = total - last * scale;
        out4[3] = total;
    };
    float dx[4], dyDown[4];
    bands(sx[1], original_.width - sx[2], size.width, dx);
    bands(sy[1], original_.height - sy[2], size.height, dyDown);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            float w = dx[col + 1] - dx[col], h = dyDown[row + 1] - dyDown[row];
            // Parts with no area in the picture or in the node are left out, so the result may
            // hold fewer than nine slices.
            if (sw <= 0.f || sh <= 0.f || w <= 0.f || h <= 0.f)
                continue;
            Slice s;
            s.source = Rect(sx[col], sy[row], sw, sh);
            // Rows count down from the top; node coordinates go up.
            s.local = Rect(dx[col], size.height - dyDown[row + 1], w, h);
            out.push_back(s);
        }
    }
    return out;
}

void NineSliceSprite::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (!frame_)
        return;
    const Rect& fr = frame_->getRect();
    const bool rotated = frame_->isRotated();
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    for (const Slice& s : getSlices()) {
        QuadSource src;
        src.rotated = rotated;
        // For a turned frame with upright height 50, the part at (10, 5) sized 20 by 15 starts at
        // (50 - 5 - 15, 10) = (30, 10) inside the stored area. The rotated flag tells the queue to
        // turn it back.
        if (!rotated) {
            src.texRect = Rect(fr.origin.x + s.source.origin.x, fr.origin.y + s.source.origin.y,
                               s.source.size.width, s.source.size.height);
        } else {
            // In a frame stored turned clockwise, the upright part (x, y, w, h) starts at
            // (H - y - h, x) of the stored area and keeps its upright size.
            src.texRect = Rect(fr.origin.x + (fr.size.height - s.source.origin.y - s.source.size.height),
                               fr.origin.y + s.source.origin.x, s.source.size.width, s.source.size.height);
        }
        queue.addQuad(frame_->getTexture(), nodeToWorld, s.local, src, color,
                      grey_ ? ShaderKind::Grey : ShaderKind::Normal);
    }
}

}  // namespace eng
