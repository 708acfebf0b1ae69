/*
 * Makes autoreleased records of one rectangle in a texture, each holding its own reference to that
 * texture until the destructor gives it back, so the picture lives at least as long as the frame.
 */
#include "engine/SpriteFrame.h"

#include "engine/Texture2D.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    SpriteFrame* f = makeAutoreleased<SpriteFrame>();
    if (texture)
        texture->retain();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // An untrimmed frame is as large as its rectangle.
    f->originalSize_ = (originalSize.width > 0.f && originalSize.height > 0.f) ? originalSize : rect.size;
    return f;
}

SpriteFrame::~SpriteFrame() {
    if (texture_)
        texture_->release();
}

}  // namespace eng
