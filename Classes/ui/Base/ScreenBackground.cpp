/*
 * Builds the shared backdrop as separate child sprites of the given parent, which owns them from
 * then on. The picture is centred and scaled by the game configuration, while the two frames are
 * pinned to the top and bottom edges.
 */
#include "ui/Base/ScreenBackground.h"

#include "data/GameConfig.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

void addScreenBackground(eng::Node* parent, const eng::Size& size, int framesZOrder) {
    if (!parent)
        return;
    const float W = size.width, H = size.height;
    eng::Sprite* bg = eng::Sprite::create("img/bg_game.jpg");
    bg->setScale(GameConfig::getInstance()->getBgScale());
    bg->setPosition(W / 2, H / 2);
    parent->addChild(bg, 0);
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::get();
    if (eng::SpriteFrame* topFrame = frames.getSpriteFrameByName("new_common/bg_game_top.png")) {
        eng::Sprite* top = eng::Sprite::createWithSpriteFrame(topFrame);
        top->setFlippedY(true);
        // With the anchor on its upper edge, the sprite hangs down from y = H whatever its height;
        // the bottom frame mirrors this from y = 0.
        top->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        top->setPosition(W / 2, H);
        parent->addChild(top, framesZOrder);
    }
    if (eng::SpriteFrame* bottomFrame = frames.getSpriteFrameByName("new_common/bg_game_bottom.png")) {
        eng::Sprite* bottom = eng::Sprite::createWithSpriteFrame(bottomFrame);
        bottom->setAnchorPoint(eng::Vec2(0.5f, 0.f));
        bottom->setPosition(W / 2, 0);
        parent->addChild(bottom, framesZOrder);
    }
}
