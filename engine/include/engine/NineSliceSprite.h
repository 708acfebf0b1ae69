#pragma once
// A picture cut in nine by a cap rectangle: the corners keep their size, the edges stretch along
// one axis and the centre along both, so a panel or button keeps crisp borders at any size.
// From a file or a sheet frame; a missing one shows the placeholder, like a sprite.

#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

class SpriteFrame;
class Texture2D;

class NineSliceSprite : public Node {
public:
    // capInsets: the stretchable centre, in the picture's pixels (origin top-left). An empty
    // rectangle means the middle third.
    static NineSliceSprite* create(const std::string& picturePath, const Rect& capInsets = Rect());
    static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& capInsets = Rect());
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    bool init() override;

    void setSpriteFrame(SpriteFrame* frame);
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    // The same as cap insets given by their four border widths.
    void setInsets(float left, float top, float right, float bottom);
    float getInsetLeft() const;
    float getInsetTop() const;
    float getInsetRight() const;
    float getInsetBottom() const;
    // The drawn size; the picture's own size until set.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    const Size& getOriginalSize() const { return original_; }
    void setGrey(bool on) { grey_ = on; }
    bool isGrey() const { return grey_; }

    struct Slice {
        Rect local;   // node coordinates, y up
        Rect source;  // picture pixels (within the frame's upright image), origin top-left
    };
    // The nine (or fewer, where a band is empty) parts for the current size.
    std::vector<Slice> getSlices() const;

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

    NineSliceSprite() = default;

protected:
    ~NineSliceSprite() override;

private:
    Rect effectiveCaps() const;
    SpriteFrame* frame_ = nullptr;  // retained
    Rect capInsets_;
    Size original_;
    bool grey_ = false;
};

}  // namespace eng
