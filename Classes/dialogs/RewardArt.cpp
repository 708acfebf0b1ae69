/*
 * Builds dialog art from a name, trying the sprite-frame cache before the loose file, and gives
 * the game mode as a word; it keeps no state, so calls can come in any order.
 */
#include "dialogs/RewardArt.h"

#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "ui/Base/BasicLayer.h"

namespace RewardArt {

eng::Sprite* picture(const std::string& name, const char* who) {
    eng::Sprite* s = eng::SpriteFrameCache::get().getSpriteFrameByName(name)
                         ? eng::Sprite::createWithSpriteFrameName(name)
                         : eng::Sprite::create(name);
    if (!s)
        eng::logWarning("%s: no picture %s", who, name.c_str());
    return s;
}

// Both branches move cb, but just one of them runs, so the callback is handed over once; the
// caller must test the result for null before use.
MySprite* button(const std::string& name, MySprite::Callback cb, EClickEffect effect, const char* who) {
    MySprite* b = eng::SpriteFrameCache::get().getSpriteFrameByName(name)
                      ? MySprite::createWithSpriteFrameName(name, std::move(cb), effect)
                      : MySprite::create(name, std::move(cb), effect);
    if (!b)
        eng::logWarning("%s: no picture %s", who, name.c_str());
    return b;
}

const char* videoMode() {
    GameData* data = GameData::getInstance();
    if (data->isGameMode(GameMode::DailyChallenge))
        return "challengemode";
    if (data->isGameMode(GameMode::Activity))
        return "activity";
    return "classicmode";
}

void addPaper(eng::Node* parent, const eng::Vec2& at, const eng::Size& size, int z, const char* who) {
    constexpr const char* kPaper = "rotate_ads_tip/paper.png";
    eng::Node* paper = BasicLayer::createSlicedFrame(kPaper, 26.f, size);
    if (!paper) {
        eng::logWarning("%s: no picture %s", who, kPaper);
        return;
    }
    paper->setName("paper");
    paper->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    paper->setPosition(at);
    parent->addChild(paper, z);
}

// Each piece moves off the middle by half the gap plus half the other piece's width, which centres
// the whole pair. With icon 60, caption 140 and gap 20 the icon sits at -80 and the caption at
// +40, spanning -110 to +110. A null piece counts as width 0.
void placePair(eng::Node* onto, eng::Sprite* icon, eng::Sprite* caption, float gap) {
    if (!onto)
        return;
    const eng::Size s = onto->getContentSize();
    const eng::Vec2 mid(s.width / 2, s.height / 2);
    const float iconW = icon ? icon->getContentSize().width : 0.f;
    const float captionW = caption ? caption->getContentSize().width : 0.f;
    if (icon) {
        icon->setPosition(mid.x - (gap / 2 + captionW / 2), mid.y);
        onto->addChild(icon, 1);
    }
    if (caption) {
        caption->setPosition(mid.x + (gap / 2 + iconW / 2), mid.y);
        onto->addChild(caption, 1);
    }
}

}  // namespace RewardArt
