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

void Panel::copySpecialProperties(const Widget* from) {
    auto* p = dynamic_cast<const Panel*>(from);
    if (!p)
        return;
    hasBackground_ = p->hasBackground_;
    background_ = p->background_;
    clipping_ = p->clipping_;
}

}  // namespace eng::ui
