/*
 * Fits nodes to the window by a width ratio, by the shared background scale, or by adding the
 * height difference to the content size.
 */
#include "ui/widgets/ScreenFit.h"

#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/Node.h"

namespace {
// The window in design units: the design resolution stretched to the screen's proportions.
eng::Size windowSize() {
    return eng::Director::getInstance()->getWinSize();
}
}  // namespace

void adjustNodeWidthByScale(eng::Node* node) {
    if (!node)
        return;
    const eng::Size design = GameConfig::getDesignDeviceSize();
    if (design.width <= 0.f)
        return;
    node->setScaleX(windowSize().width / design.width);
}

void adjustNodeToFullScreen(eng::Node* node) {
    if (!node)
        return;
    node->setScale(GameConfig::getInstance()->getBgScale());
}

void adjustNodeHeight(eng::Node* node) {
    if (!node)
        return;
    const eng::Size design = GameConfig::getDesignDeviceSize();
    eng::Size size = node->getContentSize();
    // With a design height of 1280, a window 1560 high adds 280. The sum builds on the current
    // height, so a second call adds it again.
    size.height += windowSize().height - design.height;
    node->setContentSize(size);
}
