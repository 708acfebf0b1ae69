#pragma once
// A container widget with an optional solid background colour; with clipping on, its children show
// only inside its box (a list's rows scrolled half out of view end at its edges).

#include "engine/ui/Widget.h"

namespace eng::ui {

class Panel : public Widget {
public:
    static Panel* create();
    bool init() override;
    std::string getDescription() const override { return "Panel"; }

    void setBackGroundColor(const Color3B& color, uint8_t opacity);
    void removeBackGroundColor() { hasBackground_ = false; }
    bool hasBackGroundColor() const { return hasBackground_; }
    const Color4B& getBackGroundColor() const { return background_; }
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;

    Panel() = default;

protected:
    Widget* createCloneInstance() const override { return Panel::create(); }
    void copySpecialProperties(const Widget* from) override;

private:
    bool hasBackground_ = false;
    Color4B background_{0, 0, 0, 0};
    bool clipping_ = false;
};

}  // namespace eng::ui
