/*
 * Shows one picture per node, taken either from a whole texture or from a frame cut out of a
 * sheet. The factories make an autoreleased sprite and, where given a source, pass it to a setter.
 * The setters swap the retained texture and frame and keep the source rectangle, trim offset and
 * content size in step. draw() later reads that state and queues the quad placed by getQuadRect().
 */
#include "engine/Sprite.h"

#include "engine/RenderQueue.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace eng {

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& picturePath) {
    Sprite* s = create();
    if (s)
        s->setTexture(picturePath);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* s = create();
    if (s)
        s->setSpriteFrame(frameName);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (s)
        s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    if (s)
        s->setTexture(texture);
    return s;
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Sprite::~Sprite() {
    if (texture_)
        texture_->release();
    if (frame_)
        frame_->release();
}

// The new texture is retained before the old one is released, so passing in the texture already
// held cannot free it midway. A null texture leaves an empty rectangle, which draw() skips.
void Sprite::setTexture(Texture2D* texture) {
    if (texture)
        texture->retain();
    if (texture_)
        texture_->release();
    texture_ = texture;
    if (frame_)
        frame_->release();
    frame_ = nullptr;
    frameOffset_ = Vec2();
    if (texture) {
        setTextureRect(Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                            static_cast<float>(texture->getPixelsHigh())));
    } else {
        setTextureRect(Rect());
    }
}

void Sprite::setTexture(const std::string& picturePath) {
    setTexture(TextureCache::get().addImage(picturePath));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the current picture in place, unlike a null texture, which clears it.
    if (!frame)
        return;
    frame->retain();
    Texture2D* tex = frame->getTexture();
    if (tex)
        tex->retain();
    if (texture_)
        texture_->release();
    if (frame_)
        frame_->release();
    texture_ = tex;
    frame_ = frame;
    textureRect_ = frame->getRect();
    rectRotated_ = frame->isRotated();
    frameOffset_ = frame->getOffset();
    // The node takes the untrimmed size, not that of the cut rectangle, so frames trimmed
    // differently from equal originals keep the same box.
    Node::setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::get().getSpriteFrameOrPlaceholder(frameName));
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    textureRect_ = rect;
    rectRotated_ = rotated;
    frameOffset_ = Vec2();
    Node::setContentSize(rect.size);
}

// With a 100x80 box, a 60x40 rectangle and offset (5, -3), the quad starts at (20 + 5, 20 - 3) =
// (25, 17). With flipX_ the x becomes 20 - 5 = 15.
Rect Sprite::getQuadRect() const {
    const Size& box = getContentSize();
    const Size& shown = textureRect_.size;
    // A trimmed frame sits in its untrimmed box, its centre moved by the offset (y up).
    float offX = flipX_ ? -frameOffset_.x : frameOffset_.x;
    float offY = flipY_ ? -frameOffset_.y : frameOffset_.y;
    return Rect((box.width - shown.width) * 0.5f + offX, (box.height - shown.height) * 0.5f + offY,
                shown.width, shown.height);
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (!texture_ || textureRect_.size.width <= 0.f || textureRect_.size.height <= 0.f)
        return;
    QuadSource src;
    src.texRect = textureRect_;
    src.rotated = rectRotated_;
    src.flipX = flipX_;
    src.flipY = flipY_;
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    queue.addQuad(texture_, nodeToWorld, getQuadRect(), src, color,
                  grey_ ? ShaderKind::Grey : ShaderKind::Normal,
                  additive_ ? BlendMode::Additive : BlendMode::Alpha);
}

}  // namespace eng
