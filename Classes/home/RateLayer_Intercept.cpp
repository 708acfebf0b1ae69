/*
 * A modal rating prompt that walks through up to three steps with a single button. At rateSteps 0
 * the player picks a star; the top star closes the prompt and hands over to the platform, a lower
 * one leads to step 1, a list of reasons to tick, and then to step 2, a closing message. onRate()
 * makes each move between steps, and the star and reason handlers ignore touches outside their own
 * step. Node tags carry the star and reason indexes from the views to the handlers. Both ways out
 * end in closeDialog(), which works once.
 */
#include "home/RateLayer_Intercept.h"

#include <cstdio>

#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "home/RateDataMgr.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/MultiLangLabelTTF.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/MySprite.h"

namespace {
// The prompt's frames live in the home screen's sheet; over the game it is loaded on first use.
constexpr const char* kSheet = "plist/new_home.plist";
constexpr const char* kPanel = "img/bg_dialog.png";
const eng::Color4B kTextColour(140, 35, 5, 255);
const float kStarX[RateLayer_Intercept::kStarCount] = {-200.f, -104.f, 0.f, 104.f, 200.f};
const float kStarY[RateLayer_Intercept::kStarCount] = {491.f, 509.f, 525.f, 509.f, 491.f};

// Star 2 gives "rate_intercept/star_2_1.png" when lit and "rate_intercept/star_2_0.png" when not.
std::string starFrame(int index, bool lit) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "rate_intercept/star_%d_%d.png", index, lit ? 1 : 0);
    return buf;
}

bool hasFrame(const std::string& name) {
    return eng::SpriteFrameCache::get().getSpriteFrameByName(name) != nullptr;
}

// Gives null for a sender that is null or no node, so callers test the result before reading its
// tag.
eng::Node* tagged(eng::Ref* sender) {
    return dynamic_cast<eng::Node*>(sender);
}
}  // namespace

RateLayer_Intercept* RateLayer_Intercept::create() {
    auto* layer = new RateLayer_Intercept();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool RateLayer_Intercept::init() {
    if (!BasicLayer::init())
        return false;
    // Counted at creation, whoever opens the prompt: one opened from a button uses up one of the
    // day's five as well.
    RateDataMgr::getIntance()->show();
    // Nothing under the prompt hears a touch; its own buttons are drawn above and hear first.
    eng::TouchListener* swallow = eng::TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](eng::Touch*, eng::InputEvent*) { return true; };
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(swallow, this);
    return true;
}

// Before the reasons step the list is empty and any index gives null. The index is a place in the
// list, which differs from the row's tag if an earlier row could not be created.
MySprite* RateLayer_Intercept::getReasonRow(int i) const {
    return i >= 0 && i < static_cast<int>(reasonRows.size()) ? reasonRows[static_cast<size_t>(i)] : nullptr;
}

void RateLayer_Intercept::initView() {
    // One unlit star stands for the whole sheet: if it is in the frame cache, the sheet is taken
    // as loaded.
    if (!hasFrame(starFrame(0, false)))
        ResourceHandler::getInstance()->toloadPlist(kSheet);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (eng::Node* mask = BasicLayer::createSlicedFrame("new_common/mask.9.png", 2.f, win)) {
        mask->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        mask->setPosition(win.width / 2, win.height / 2);
        mask->setOpacity(200);
        addChild(mask, -1);
    }
    // A missing picture gives a placeholder and a log line: the prompt keeps its body.
    panel = eng::Sprite::create(kPanel);
    panel->setPosition(win.width * 0.5f, win.height * 0.54f);
    addChild(panel, 1);
    panel->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.15f, 1.05f), eng::ScaleTo::create(0.1f, 1.0f)));
    // Everything below is placed in the panel's own coordinates, so moving the panel moves its
    // contents along.
    const float w = panel->getContentSize().width, h = panel->getContentSize().height;
    // The words are dark: they stand on a light card inside the panel.
    if (eng::Node* card =
            BasicLayer::createSlicedFrame("rate_intercept/card.png", 30.f, eng::Size(w - 56, 450))) {
        card->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        card->setPosition(w / 2, 415);
        panel->addChild(card, 0);
    }

    titleBg = eng::Sprite::createWithSpriteFrameName("dialog/title_bg.png");
    if (titleBg) {
        titleBg->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        titleBg->setPosition(w / 2, h);
        panel->addChild(titleBg, 1);
        eng::Sprite* title = createLanguageSprite("label_rate_title_");
        title->setPosition(titleBg->getContentSize().width / 2, titleBg->getContentSize().height / 2);
        titleBg->addChild(title);
        // starViewNodes collects what initFeedbackView() hides when the stars give way to the
        // reasons. The title background and the rate button stay out of it because the later steps
        // use them again.
        starViewNodes.push_back(title);
    }

    closeBtn = MySprite::createWithSpriteFrameName(
        "dialog/close.png", [this](eng::Ref* s) { onCanceled(s); }, CLICK_EFFECT_SCALE);
    if (closeBtn) {
        closeBtn->setName("btn_rate_close");
        closeBtn->setPosition(w - 25, h - 25);
        closeBtn->setTouchAreaSizeScale(2.f);
        panel->addChild(closeBtn, 3);
    }

    for (int i = 0; i < kStarCount; ++i) {
        MySprite* star = MySprite::createWithSpriteFrameName(
            starFrame(i, false), [this](eng::Ref* s) { onStarClick(s); }, CLICK_EFFECT_SCALE);
        if (!star)
            continue;
        // The tag holds the star's index. A star without a frame is skipped, so its place in the
        // stars list cannot stand in for the index.
        star->setTag(i);
        star->setName("rate_star_" + std::to_string(i));
        star->setPosition(w / 2 + kStarX[i], kStarY[i]);
        panel->addChild(star, 2);
        stars.push_back(star);
        starViewNodes.push_back(star);
    }

    description = MultiLangLabelTTF::create("rate_desc_init", 32.f, eng::Size(540, 150),
                                            eng::TextHAlign::Center, eng::TextVAlign::Center);
    if (description) {
        description->setTextColor(kTextColour);
        description->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        description->setPosition(w / 2, 340);
        panel->addChild(description, 2);
        starViewNodes.push_back(description);
    }

    rateBtn = MySprite::createWithSpriteFrameName(
        "new_common/challenge_btn.png", [this](eng::Ref* s) { onRate(s); }, CLICK_EFFECT_SCALE);
    if (rateBtn) {
        rateBtn->setName("btn_rate");
        rateBtn->setPosition(w / 2, 130);
        panel->addChild(rateBtn, 2);
        rateBtnLabel = createLanguageSprite("label_btn_rate_");
        rateBtnLabel->setPosition(rateBtn->getContentSize().width / 2, rateBtn->getContentSize().height / 2);
        rateBtn->addChild(rateBtnLabel);
        // Inactive until onStarClick() records a first star, as onRate() has nothing to send
        // before that.
        setRateButtonActive(false);
    }
    CPlatformDelegate::doEventByName("rate_show");
}

// Look and touch state change together, and the caption is greyed separately because it is a
// sprite of its own. Without a button the call does nothing.
void RateLayer_Intercept::setRateButtonActive(bool on) {
    if (!rateBtn)
        return;
    rateBtn->setGray(!on);
    rateBtn->setEnabled(on);
    if (rateBtnLabel)
        rateBtnLabel->setGrey(!on);
}

void RateLayer_Intercept::onStarClick(eng::Ref* sender) {
    eng::Node* node = tagged(sender);
    if (!node || rateSteps != 0)
        return;
    const int k = node->getTag();
    // A tap on the star already chosen changes nothing, so it ends here too.
    if (k < 0 || k >= kStarCount || k == selectStarNum)
        return;
    for (size_t i = 0; i < stars.size(); ++i) {
        const int index = stars[i]->getTag();
        // Lights the chosen star and those before it: k = 2 lights indexes 0, 1 and 2, a rating of
        // three.
        stars[i]->setSpriteFrame(
            eng::SpriteFrameCache::get().getSpriteFrameOrPlaceholder(starFrame(index, index <= k)));
    }
    // Only the top star has its own text; moving back to a lower one restores the first text.
    if (auto* text = dynamic_cast<MultiLangLabelTTF*>(description))
        text->setLocalStringKey(k == kStarCount - 1 ? "rate_desc_fivestars" : "rate_desc_init");
    // Must come before selectStarNum is set: a negative value marks the first choice, the only one
    // that has to wake the button.
    if (selectStarNum < 0)
        setRateButtonActive(true);
    selectStarNum = k;
}

void RateLayer_Intercept::onRate(eng::Ref*) {
    eng::RefPtr<RateLayer_Intercept> keep(this);  // closing drops the prompt from its parent
    if (closed)
        return;
    // Each tap handles one step and returns, so the tap that opens the reasons cannot also confirm
    // them.
    if (rateSteps == 0) {
        const int k = selectStarNum;
        if (k < 0)
            return;
        const std::string starCount = std::to_string(k + 1);
        if (k < kStarCount - 1) {
            rateSteps = 1;
            initFeedbackView();
            // With the remote switch on, a low rating does not count as rated here, so automatic
            // prompts may still come up within the daily limit. With it off, they end for good.
            if (!CPlatformDelegate::getRemoteBoolValue("rate_switch"))
                RateDataMgr::getIntance()->rate();
        } else {
            GameData* data = GameData::getInstance();
            if (data->getIsFirstRate())
                data->setIsFirstRate(false);
            // The prompt leaves the screen before the platform is called; the reference held in
            // keep lets the rest of the method run after the removal.
            closeDialog();
            CPlatformDelegate::doRate(false);
            RateDataMgr::getIntance()->rate();
        }
        // Sent for low and top ratings alike, counted from 1: index 3 is reported as "4".
        CPlatformDelegate::doEventVauleByStrings("rate_star", "stars", "", starCount, "");
        return;
    }
    if (rateSteps == 1) {
        // One ticked reason is enough to go on; with none the step stays as it is.
        for (bool ticked : reasonFlags) {
            if (ticked) {
                rateSteps = 2;
                initFeedbackDoneView();
                return;
            }
        }
        return;
    }
    // Reached at step 2. Each ticked reason goes out as its own event, numbered from 1, so ticks 0
    // and 2 send "1" and "3". Reasons are reported only here: leaving through onCanceled() sends
    // "rate_ignore" instead.
    for (int i = 0; i < kReasonCount; ++i)
        if (reasonFlags[i])
            CPlatformDelegate::doEventVauleByStrings("rate_low", "reasons", "", std::to_string(i + 1), "");
    closeDialog();
}

void RateLayer_Intercept::onCanceled(eng::Ref*) {
    // Held for the same reason as in onRate(): the removal may drop the last other reference to
    // the prompt.
    eng::RefPtr<RateLayer_Intercept> keep(this);
    if (closed)
        return;
    CPlatformDelegate::doEventByName("rate_ignore");
    closeDialog();
}

// Meant to run once per prompt, since each call would add another title and another set of rows.
// onRate() ensures this by leaving step 0 just before the call.
void RateLayer_Intercept::initFeedbackView() {
    for (eng::Node* n : starViewNodes) n->setVisible(false);
    if (titleBg) {
        eng::Sprite* title = createLanguageSprite("label_review_title_");
        title->setPosition(titleBg->getContentSize().width / 2, titleBg->getContentSize().height / 2);
        titleBg->addChild(title);
    }
    if (!panel)
        return;
    const float w = panel->getContentSize().width;
    const eng::Size rowSize(580, 50);
    for (int i = 0; i < kReasonCount; ++i) {
        MySprite* row = MySprite::createEmpty(
            rowSize, [this](eng::Ref* s) { onFeedbackSel(s); }, CLICK_EFFECT_NONE);
        if (!row)
            continue;
        // onFeedbackSel() uses this tag to index both reasonFlags and tickBoxes, which stay
        // aligned even if a row is skipped.
        row->setTag(i);
        row->setName("rate_reason_" + std::to_string(i));
        // Rows run downwards 84 apart: 585, 501, 417 and so on.
        row->setPosition(w / 2, 585.f - 84.f * static_cast<float>(i));
        panel->addChild(row, 2);
        reasonRows.push_back(row);
        tickBoxes[i] = eng::Sprite::createWithSpriteFrameName("rate_intercept/checkbox_no.png");
        if (tickBoxes[i]) {
            tickBoxes[i]->setPosition(96, rowSize.height / 2);
            row->addChild(tickBoxes[i]);
        }
        const std::string reasonKey = "rate_feedback_item_" + std::to_string(i);
        if (MultiLangLabelTTF* label = MultiLangLabelTTF::create(reasonKey, 26.f, eng::Color3B(140, 35, 5))) {
            label->setAnchorPoint(eng::Vec2(0.f, 0.5f));
            label->setPosition(144, rowSize.height / 2);
            row->addChild(label);
        }
    }
    // The button was active from the star choice; it now waits for a first ticked reason.
    setRateButtonActive(false);
}

void RateLayer_Intercept::onFeedbackSel(eng::Ref* sender) {
    eng::Node* node = tagged(sender);
    if (!node || rateSteps != 1)
        return;
    const int i = node->getTag();
    if (i < 0 || i >= kReasonCount)
        return;
    reasonFlags[i] = !reasonFlags[i];
    const char* frame = reasonFlags[i] ? "rate_intercept/checkbox_yes.png" : "rate_intercept/checkbox_no.png";
    // If the frame is missing the box keeps its old picture, but the flag has changed and counts
    // all the same.
    if (tickBoxes[i] && hasFrame(frame))
        tickBoxes[i]->setSpriteFrame(eng::SpriteFrameCache::get().getSpriteFrameByName(frame));
    // Looks at all the flags again after each toggle, so unticking the last reason turns the
    // button off.
    bool any = false;
    for (bool ticked : reasonFlags) any = any || ticked;
    setRateButtonActive(any);
}

void RateLayer_Intercept::initFeedbackDoneView() {
    // The rows are only hidden; the choices live on in reasonFlags, which onRate() reads at the
    // final tap.
    for (MySprite* row : reasonRows) row->setVisible(false);
    if (!panel)
        return;
    const float w = panel->getContentSize().width;
    if (MultiLangLabelTTF* done =
            MultiLangLabelTTF::create("rate_feedback_desc_done", 32.f, eng::Size(480, 350),
                                      eng::TextHAlign::Center, eng::TextVAlign::Center)) {
        done->setTextColor(kTextColour);
        done->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        done->setPosition(w / 2, 440);
        done->setName("rate_done_text");
        panel->addChild(done, 2);
    }
    // The same button now closes the prompt, so its caption changes to the current language's
    // "close" picture. Without that frame the earlier caption stays.
    const std::string closeFrame = "label_btn_close_" + getCurSupportLanguageString() + ".png";
    if (rateBtnLabel && hasFrame(closeFrame))
        rateBtnLabel->setSpriteFrame(eng::SpriteFrameCache::get().getSpriteFrameByName(closeFrame));
}

void RateLayer_Intercept::closeDialog() {
    if (closed)
        return;
    // Set before the removal, which may destroy the prompt when no caller holds a reference. It
    // also makes later calls, and taps arriving after the close, do nothing.
    closed = true;
    removeFromParent();
}
