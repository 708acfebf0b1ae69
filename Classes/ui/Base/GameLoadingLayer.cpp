/*
 * Covers the screen for a fixed time and then hands control to the caller. init() installs the
 * touch listener, initView() builds the picture and starts the timer, and onFinish() runs the
 * stored callback. The timer does not depend on the pictures, so the callback still gets its turn
 * when a frame is missing.
 */
#include "ui/Base/GameLoadingLayer.h"

#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {
constexpr const char* kLoadFrame = "img/load/Load.png";
constexpr const char* kDotFrame = "img/load/loading_point.png";
// Out of 255, so the mask is about 90 % opaque.
constexpr uint8_t kMaskOpacity = 229;
}  // namespace

GameLoadingLayer* GameLoadingLayer::create() {
    auto* layer = eng::makeAutoreleased<GameLoadingLayer>();
    if (layer)
        layer->setName(kName);
    return layer;
}

bool GameLoadingLayer::init() {
    if (!BasicLayer::init())
        return false;
    eng::TouchListener* swallow = eng::TouchListener::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch, which is what lets the swallow setting keep it from
    // listeners behind the cover.
    swallow->onTouchBegan = [](eng::Touch*, eng::InputEvent*) { return true; };
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(swallow, this);
    return true;
}

void GameLoadingLayer::initView() {
    // A callback left from before the entry belongs to nobody: the caller assigns it after adding.
    finishCallback = nullptr;
    if (eng::Node* mask = createSlicedFrame("new_common/mask.9.png", 2.f, winSize_)) {
        mask->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        mask->setPosition(winWidth_ / 2, winHeight_ / 2);
        mask->setOpacity(kMaskOpacity);
        addChild(mask, -1);
    }
    eng::Sprite* load = eng::Sprite::createWithSpriteFrameName(kLoadFrame);
    if (load) {
        load->setName("load");
        load->setPosition(winWidth_ / 2, winHeight_ / 2);
        addChild(load, 1);
        const float w = load->getContentSize().width;
        std::vector<eng::Sprite*> dots;
        for (int i = 0; i < 3; ++i) {
            eng::Sprite* dot = eng::Sprite::createWithSpriteFrameName(kDotFrame);
            if (!dot)
                break;
            dot->setName("dot_" + std::to_string(i));
            // Positions are relative to the "Load" picture, whose width is w: the dots stand at w
            // + 20, w + 40 and w + 60, just past its right edge.
            dot->setPosition(w + 20.f * static_cast<float>(i + 1), 20.f);
            dot->setVisible(false);
            load->addChild(dot);
            dots.push_back(dot);
        }
        // With fewer than three dots there is no animation, and those already made stay invisible.
        if (dots.size() == 3) {
            auto show = [](eng::Sprite* d) { return eng::CallFunc::create([d] { d->setVisible(true); }); };
            eng::Sprite *a = dots[0], *b = dots[1], *c = dots[2];
            // One round lasts 1 s: the dots appear at 0.1, 0.4 and 0.7 s and all go dark at 1.0 s,
            // so the 2 s cover shows two rounds.
            load->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::DelayTime::create(0.1f), show(a), eng::DelayTime::create(0.3f),
                                      show(b), eng::DelayTime::create(0.3f), show(c),
                                      eng::DelayTime::create(0.3f), eng::CallFunc::create([a, b, c] {
                                          a->setVisible(false);
                                          b->setVisible(false);
                                          c->setVisible(false);
                                      }))));
        }
    } else {
        eng::logWarning("GameLoadingLayer: no frame %s; the cover shows the mask only", kLoadFrame);
    }
    scheduleOnce([this](float) { onFinish(); }, kCoverSeconds, "loading_finish");
}

void GameLoadingLayer::onFinish() {
    eng::RefPtr<GameLoadingLayer> keep(this);  // the callback may remove the cover or switch screens
    // The member is emptied before the call, so the callback runs once and may set a new one that
    // is not wiped afterwards. The explicit null is needed because a moved-from std::function has
    // no guaranteed state.
    std::function<void()> fn = std::move(finishCallback);
    finishCallback = nullptr;
    if (fn)
        fn();
}
