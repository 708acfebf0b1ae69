#pragma once
// A textured quad: a whole picture or one sheet frame, with flipping and a grey look.

#include <string>

#include "engine/Node.h"

namespace eng {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // An empty sprite (draws nothing until given a texture or frame).
    static Sprite* create();
    // From a picture file; a missing file gives a placeholder texture and a log line, never null.
    static Sprite* create(const std::string& picturePath);
    // From a frame of a loaded sheet; a missing frame gives a placeholder and a log line.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    bool init() override;

    void setTexture(Texture2D* texture);
    void setTexture(const std::string& picturePath);
    Texture2D* getTexture() const { return texture_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    // Rectangle of the texture shown, in texture pixels, origin top-left.
    void setTextureRect(const Rect& rect, bool rotated = false);
    const Rect& getTextureRect() const { return textureRect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    void setFlippedX(bool on) { flipX_ = on; }
    void setFlippedY(bool on) { flipY_ = on; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    // Grey look: drawn with the greyscale shader.
    void setGrey(bool on) { grey_ = on; }
    bool isGrey() const { return grey_; }
    // Additive blending (light effects).
    void setAdditive(bool on) { additive_ = on; }
    bool isAdditive() const { return additive_; }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;
    // Where the texture rectangle is drawn, in node coordinates (trimmed frames sit inside the box).
    Rect getQuadRect() const;

    Sprite() = default;

protected:
    ~Sprite() override;

private:
    Texture2D* texture_ = nullptr;  // retained
    SpriteFrame* frame_ = nullptr;  // retained
    Rect textureRect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;
    bool flipX_ = false, flipY_ = false;
    bool grey_ = false;
    bool additive_ = false;
};

}  // namespace eng
