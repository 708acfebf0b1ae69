/*
 * Turns names, fractions and timings into sprites, positions and actions. The sprite helpers build
 * on each other: create_sprite looks a name up, vok_CreateSprite names the result, and
 * createSlashOnNode takes both its pictures from create_sprite. The only state kept is the name
 * list, which vok_CreateSprite extends when asked to track.
 */
#include "ui/widgets/UiHelpers.h"

#include <cmath>

#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

float clampPercent(float percent) {
    // NaN needs its own test: it fails both comparisons and would be returned unchanged.
    if (std::isnan(percent) || percent <= 0.f)
        return 0.f;
    return percent >= 100.f ? 100.f : percent;
}

float percentOf(float value, float target) {
    if (!(target > 0.f) || !std::isfinite(target) || !std::isfinite(value))
        return 0.f;
    // 30 of 40 gives 75; 50 of 40 gives 125, cut to 100.
    return clampPercent(value * 100.f / target);
}

eng::Vec2 perVec(float px, float py, const eng::Node* node) {
    const eng::Size s = node ? node->getContentSize() : eng::Director::getInstance()->getWinSize();
    return eng::Vec2(s.width * px, s.height * py);
}

eng::Vec2 perVecCenter(const eng::Node* node) {
    return perVec(0.5f, 0.5f, node);
}

eng::Sprite* create_sprite(const std::string& name) {
    if (eng::SpriteFrame* f = eng::SpriteFrameCache::get().getSpriteFrameByName(name))
        return eng::Sprite::createWithSpriteFrame(f);
    if (!name.empty())
        return eng::Sprite::create(name);
    return eng::Sprite::create();
}

std::vector<std::string>& vokSpriteNames() {
    static std::vector<std::string> names;
    return names;
}

eng::Sprite* vok_CreateSprite(const std::string& name, bool track) {
    eng::Sprite* s = create_sprite(name);
    s->setName(name);
    // There is no duplicate check, so a name tracked twice is listed twice.
    if (track)
        vokSpriteNames().push_back(name);
    return s;
}

eng::Action* getBreathAni(float delay, float duration, float scale) {
    return eng::RepeatForever::create(eng::Sequence::create(eng::DelayTime::create(delay),
                                                            eng::ScaleTo::create(duration, scale),
                                                            eng::ScaleTo::create(duration, 1.f)));
}

eng::FiniteTimeAction* getVisibleCallFunc() {
    return eng::Show::create();
}

void createSlashOnNode(eng::Node* node, const std::string& stencil, const std::string& sweep, float passTime,
                       float fadeTime, bool repeat, float pauseTime, float firstWait) {
    if (!node)
        return;
    const float w = node->getContentSize().width, h = node->getContentSize().height;
    // A new call replaces the earlier sweep instead of stacking a second one.
    node->removeChildByName("slash_node");
    eng::Sprite* stencilSprite = create_sprite(stencil);
    stencilSprite->setPosition(w / 2, h / 2);
    eng::ClippingNode* clip = eng::ClippingNode::create(stencilSprite);
    clip->setAlphaThreshold(0.05f);
    node->addChild(clip, 0, "slash_node");
    eng::Sprite* light = create_sprite(sweep);
    const float lightH = light->getContentSize().height;
    // Fits the light to the node's height, 50 over 100 giving scale 2; an empty picture has no
    // height to divide by.
    if (lightH > 0.f)
        light->setScale(h / lightH);
    light->setPosition(-w / 2, h / 2);
    light->setOpacity(0);
    clip->addChild(light);
    const float lightW = light->getContentSize().width;
    // The first move brings the faded-out light back to the left on repeats; on the first round it
    // only takes up time. A round lasts firstWait + 3 x fadeTime + passTime + pauseTime.
    eng::ActionInterval* pass = eng::Sequence::create(
        eng::DelayTime::create(firstWait), eng::MoveTo::create(fadeTime, eng::Vec2(-w / 2, h / 2)),
        eng::FadeIn::create(fadeTime), eng::MoveTo::create(passTime, eng::Vec2(lightW + w / 2, h / 2)),
        eng::FadeOut::create(fadeTime), eng::DelayTime::create(pauseTime));
    if (repeat)
        light->runAction(eng::RepeatForever::create(pass));
    else
        light->runAction(pass);
}
