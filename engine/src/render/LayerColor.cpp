/*
 * Fills the node's content rectangle with one plain colour, queued as a single untextured quad.
 */
#include "engine/LayerColor.h"

#include "engine/RenderQueue.h"

namespace eng {

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* l = makeAutoreleased<LayerColor>();
    if (!l)
        return nullptr;
    // The colour is split: its alpha becomes the node's opacity, so later opacity changes replace
    // it and draw joins the displayed values again.
    l->setColor(Color3B(color.r, color.g, color.b));
    l->setOpacity(color.a);
    return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* l = create(color);
    if (l)
        l->setContentSize(Size(width, height));
    return l;
}

bool LayerColor::init() {
    return Layer::init();
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    const Size& s = getContentSize();
    // A fully transparent or empty layer queues nothing.
    if (getDisplayedOpacity() == 0 || s.width <= 0.f || s.height <= 0.f)
        return;
    queue.addColorQuad(nodeToWorld, Rect(0, 0, s.width, s.height),
                       Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace eng
