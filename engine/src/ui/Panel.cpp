#include "engine/ui/Panel.h"

#include "engine/RenderQueue.h"

namespace eng::ui {

Panel* Panel::create() {
    return makeAutoreleased<Panel>();
}

bool Panel::init() {
    if (!Widget::init())
        return false;
    // A panel is placed from its corner, as layouts lay it out.
    setAnchorPoint(Vec2(0.f, 0.f));
    return true;
}

void Panel::setBackGroundColor(const Color3B& color, uint8_t opacity) {
    hasBackground_ = true;
    background_ = Color4B(color, opacity);
}

void Panel::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (!hasBackground_ || background_.a == 0)
        return;
    const Size& s = getContentSize();
    const Color3B& tint = getDisplayedColor();
    Color4B c(static_cast<uint8_t>(background_.r * tint.r / 255),
              static_cast<uint8_t>(background_.g * tint.g / 255),
              static_cast<uint8_t>(background_.b * tint.b / 255),
              static_cast<uint8_t>(background_.a * getDisplayedOpacity() / 255));
    queue.addColorQuad(nodeToWorld, Rect(0.f, 0.f, s.width, s.height), c);
}

void Panel::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
    if (!clipping_ || !isVisible()) {
        Widget::visit(queue, parentToWorld);
        return;
    }
    // The box is the clip's shape, as a clipping node's stencil would be: the renderer scissors
    // both to it, so a box that shows nothing costs nothing.
    const Size& s = getContentSize();
    queue.beginClip(1.f, false);
    queue.addColorQuad(parentToWorld.concat(getNodeToParentTransform()), Rect(0.f, 0.f, s.width, s.height),
                       Color4B(255, 255, 255, 255));
    queue.beginClipContent();
    Widget::visit(queue, parentToWorld);
    queue.endClip();
}

void Panel::copySpecialProperties(const Widget* from) {
    auto* p = dynamic_cast<const Panel*>(from);
    if (!p)
        return;
    hasBackground_ = p->hasBackground_;
    background_ = p->background_;
    clipping_ = p->clipping_;
}

}  // namespace eng::ui
