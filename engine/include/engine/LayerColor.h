#pragma once
// A full-size rectangle of one colour and opacity.

#include "engine/Layer.h"

namespace eng {

class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

    LayerColor() = default;
};

}  // namespace eng
