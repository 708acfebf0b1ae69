/*
 * Sets up a layer as large as the Director's window, with its position naming the lower-left
 * corner while its centre stays the pivot.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace eng {

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
