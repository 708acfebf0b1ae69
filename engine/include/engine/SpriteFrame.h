#pragma once
// A rectangle of a texture, as cut out by a sprite sheet.

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace eng {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // rect in texture pixels, origin top-left; rotated frames are stored turned 90° clockwise.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false,
                               const Vec2& offset = Vec2(), const Size& originalSize = Size());
    bool init() { return true; }
    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    SpriteFrame() = default;

protected:
    ~SpriteFrame() override;

private:
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace eng
