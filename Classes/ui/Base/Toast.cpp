/*
 * Builds a toast node below the centre of the running scene, with a black label over a frame sized
 * to the text, then hands its whole life to one action sequence: pop in, hold, fade, callback,
 * removal. The callback therefore comes about 2.8 seconds after the call (0.2 + 0.1 + 2 + 0.5),
 * while the toast is still attached to the scene.
 */
#include "ui/Base/Toast.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "ui/Base/BasicLayer.h"

namespace {
constexpr int kToastZOrder = 1000;
constexpr float kWrapAbove = 350.f;
constexpr float kWrapWidth = 530.f;

// Tall design heights keep the toast clear of the bottom bars.
float dropForHeight(float height) {
    // The match is exact: a scene 1560 high puts the toast at 780 - 220 = 560, one 1440 high at
    // 720 - 230 = 490.
    if (height == 1560.f)
        return 220.f;
    if (height == 1440.f)
        return 230.f;
    return 200.f;
}
}  // namespace

eng::Node* showToast(const std::string& text, std::function<void()> callback) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    const eng::Size& ss = scene->getContentSize();
    eng::Node* toast = eng::Node::create();
    toast->setPosition(ss.width / 2.f, ss.height / 2.f - dropForHeight(ss.height));
    scene->addChild(toast, kToastZOrder);

    eng::Label* label = eng::Label::createWithTTF(text, "", 26.f, eng::Size(), eng::TextHAlign::Center,
                                                  eng::TextVAlign::Center);
    if (label) {
        label->setTextColor(eng::Color4B(0, 0, 0, 255));
        if (label->getContentSize().width > kWrapAbove)
            label->setMaxLineWidth(kWrapWidth);
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Measured after the wrap limit is set, so the frame fits the wrapped text with 20 to
        // spare on each side.
        eng::Size ls = label->getContentSize();
        eng::Node* bg = BasicLayer::createSlicedFrame("new_common/tips_bg.png", 20.f,
                                                      eng::Size(ls.width + 40.f, ls.height + 40.f));
        if (bg) {
            bg->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            toast->addChild(bg);
        }
        toast->addChild(label, 1);
    }
    toast->setScale(0.01f);
    // Lets the fade, which runs on the parent node, reach the frame and the label too.
    toast->setCascadeOpacityEnabled(true);
    toast->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.1f), eng::ScaleTo::create(0.1f, 1.f),
                                           eng::DelayTime::create(2.f), eng::FadeOut::create(0.5f),
                                           eng::CallFunc::create([callback]() {
                                               if (callback)
                                                   callback();
                                           }),
                                           eng::RemoveSelf::create()));
    return toast;
}
