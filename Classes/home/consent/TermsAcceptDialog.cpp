/*
 * Builds the consent notice and passes the player's acceptance on through a callback. isNeedShow()
 * decides beforehand whether it is wanted; init() then blocks touches to what lies beneath, and
 * initView() lays out the panel from top to bottom: title, paper, text, two links and the accept
 * button. Both links come from addLink(), the second placed by measurements taken from the first.
 * Pictures missing from the sheets become empty sprites, so the layout can go on without them.
 */
#include "home/consent/TermsAcceptDialog.h"

#include <algorithm>

#include "dialogs/DialogNames.h"
#include "dialogs/DialogTexts.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInterval.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "home/consent/GDPRChecker.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/widgets/MySprite.h"

namespace {
const eng::Color4B kNoticeColour(140, 35, 5, 255);
const eng::Color4B kLinkColour(5, 92, 120, 255);
const eng::Size kLinkArea(300.f, 50.f);
constexpr float kLinkMaxWidth = 440.f;
constexpr float kIconSize = 40.f;
constexpr float kPaperY = 430.f;  // the paper spans the notice and the two links

// Scales a picture down (never up) to fit a box.
void fitInto(eng::Node* node, float maxW, float maxH) {
    const eng::Size s = node->getContentSize();
    // An empty sprite from frameSprite() has no size, and dividing by it would give a meaningless
    // scale.
    if (s.width <= 0.f || s.height <= 0.f)
        return;
    // The tighter side decides: a 600 x 50 picture in a 300 x 50 box gets min(1, min(0.5, 1)) =
    // 0.5, the same on both axes, so its proportions are kept.
    const float k = std::min(1.f, std::min(maxW / s.width, maxH / s.height));
    node->setScale(k);
}

// A frame of the sheet, or an empty sprite (one log line) where the pack lacks it.
eng::Sprite* frameSprite(const char* name) {
    // The cache is asked first so that a missing frame ends in an empty sprite, which callers can
    // name, place and add without a null check.
    if (eng::SpriteFrameCache::get().getSpriteFrameByName(name))
        return eng::Sprite::createWithSpriteFrameName(name);
    eng::logWarning("TermsAcceptDialog: no frame %s; it is left out", name);
    return eng::Sprite::create();
}
}  // namespace

TermsAcceptDialog* TermsAcceptDialog::create() {
    return eng::makeAutoreleased<TermsAcceptDialog>();
}

bool TermsAcceptDialog::isNeedShow() {
    GDPRChecker* checker = GDPRChecker::getInstance();
    return !checker->hasAccept() && checker->isGDPRCountry();
}

bool TermsAcceptDialog::init() {
    if (!BasicDialog::init())
        return false;
    setName(DialogNames::kTerms);
    // Nothing under the notice can be touched; its own buttons are drawn above and hear first.
    eng::TouchListener* swallow = eng::TouchListener::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch, which swallowing then needs to keep it from the listeners
    // below.
    swallow->onTouchBegan = [](eng::Touch*, eng::InputEvent*) { return true; };
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(swallow, this);
    return true;
}

void TermsAcceptDialog::onExit() {
    unscheduleAllCallbacks();
    BasicDialog::onExit();
}

void TermsAcceptDialog::initView() {
    BasicDialog::initView();  // the dim mask
    // The sheet has to be loaded before the first frameSprite() call, which finds its pictures by
    // name in the frame cache; otherwise they would be left out.
    ResourceHandler::getInstance()->toloadPlist(kSheet);
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    panel = eng::Sprite::create("img/bg_dialog.png");
    panel->setName("dialog_bg");
    panel->setPosition(win.width * 0.5f, win.height * 0.54f);
    addChild(panel, 1);
    // The panel swells to 1.05 and settles back at 1 within a quarter of a second. Its children
    // are attached to it and move along.
    panel->runAction(eng::Sequence::createWithTwoActions(eng::ScaleTo::create(0.15f, 1.05f),
                                                         eng::ScaleTo::create(0.1f, 1.0f)));
    // From here on, positions are in the panel's own coordinates, measured from its lower left
    // corner, so the contents follow the panel wherever the window size puts it.
    const eng::Size p = panel->getContentSize();
    const float w = p.width, h = p.height;

    eng::Sprite* titleBg = frameSprite("dialog/title_bg.png");
    titleBg->setName("title_bg");
    // Anchored at the middle of its top edge, the title background hangs down from the panel's
    // upper border whatever its height.
    titleBg->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    titleBg->setPosition(w / 2, h);
    panel->addChild(titleBg);
    // The title in the player's language; the sheet's own title where the language has none.
    eng::Sprite* title = DialogTexts::languageSprite("label_terms_title_");
    if (!title)
        title = frameSprite("terms_accept/title_note.png");
    title->setName("title");
    const eng::Size t = titleBg->getContentSize();
    // Keeps the title at least 20 units from the left and right edges of its background and 4 from
    // the top and bottom.
    fitInto(title, t.width - 40.f, t.height - 8.f);
    title->setPosition(t.width / 2, t.height / 2);
    titleBg->addChild(title);

    eng::Sprite* paper = frameSprite("terms_accept/paper.png");
    paper->setName("paper");
    paper->setPosition(w / 2, kPaperY);
    panel->addChild(paper);

    // The text is wrapped and centred in a box 520 wide and 200 high. With its middle at y = 495
    // the box reaches from 395 to 595, above the first link at 350.
    eng::Label* notice =
        eng::Label::createWithTTF(DialogTexts::text("terms_dialog_tips"), DialogTexts::font(), 34.f,
                                  eng::Size(520.f, 200.f), eng::TextHAlign::Center, eng::TextVAlign::Center);
    if (notice) {
        notice->setName("content");
        notice->setTextColor(kNoticeColour);
        notice->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        notice->setPosition(w / 2, 495.f);
        panel->addChild(notice);
    }

    // The two links share one left-aligned column: the privacy label starts where the terms label
    // does, and both book icons stand in one line.
    eng::Label* termsLabel = nullptr;
    eng::Sprite* termsIcon = nullptr;
    // The terms link is made first because its icon position is needed for the other one. The -1
    // asks for a centred label, and the 0 after it is then ignored.
    addLink(
        "btn_terms_of_use", DialogTexts::text("terms_dialog_terms_of_use"), eng::Vec2(w / 2, 350.f), -1.f,
        0.f, [this](eng::Ref* s) { onTermsUseClick(s); }, &termsLabel, &termsIcon);
    // The icon stays null when the link's area or label could not be made; the middle of the area,
    // 150, serves instead.
    const float iconX = termsIcon ? termsIcon->getPositionX() : kLinkArea.width / 2;
    // A centred link has its icon 22 units left of the label's left edge, so adding 22 gives that
    // edge back. With a terms label 200 wide, the edge is at 150 - 100 = 50 and the icon at 28,
    // and the privacy label starts at 28 + 22 = 50. The numbers carry over because both areas have
    // the same width and the same x.
    addLink(
        "btn_privacy_policy", DialogTexts::text("terms_dialog_privacy_policy"), eng::Vec2(w / 2, 280.f),
        iconX + 22.f, iconX, [this](eng::Ref* s) { onPrivacyClick(s); }, nullptr, nullptr);

    const char* buttonFrame = "new_common/challenge_btn.png";
    acceptButton =
        MySprite::createWithSpriteFrameName(buttonFrame, [this](eng::Ref* s) { onAcceptClick(s); });
    if (!acceptButton) {
        eng::logError("TermsAcceptDialog: no frame %s; the notice cannot be accepted", buttonFrame);
        return;
    }
    acceptButton->setName("btn_terms_accept");
    acceptButton->setPosition(w / 2, 128.f);
    panel->addChild(acceptButton);
    // The word in the player's language; the sheet's accept mark where the language has none.
    eng::Sprite* mark = DialogTexts::languageSprite("label_terms_accept_");
    if (!mark)
        mark = frameSprite("terms_accept/accept.png");
    mark->setName("label");
    const eng::Size b = acceptButton->getContentSize();
    // Leaves at least 12 units at each side of the button and 6 above and below, before the mark
    // is raised by 2.
    fitInto(mark, b.width - 24.f, b.height - 12.f);
    mark->setPosition(b.width / 2, b.height / 2 + 2.f);
    acceptButton->addChild(mark);
}

// Everything inside a link is placed relative to its touch area. The two out pointers may be null,
// and they are written only when the link is complete, so callers must initialise their variables.
MySprite* TermsAcceptDialog::addLink(const char* name, const std::string& text, const eng::Vec2& centre,
                                     float labelLeft, float iconX, std::function<void(eng::Ref*)> onClick,
                                     eng::Label** labelOut, eng::Sprite** iconOut) {
    MySprite* area = MySprite::createEmpty(kLinkArea, std::move(onClick), CLICK_EFFECT_NONE);
    if (!area)
        return nullptr;
    area->setName(name);
    area->setPosition(centre);
    panel->addChild(area);
    const float a = kLinkArea.width, b = kLinkArea.height;
    eng::Label* label = eng::Label::createWithTTF(text, DialogTexts::font(), 35.f);
    // Without a label there is nothing to measure the underline and icon by, so the bare touch
    // area is returned, already in the panel and clickable.
    if (!label)
        return area;
    label->setTextColor(kLinkColour);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Long words (German, Russian) shrink to stay on the paper.
    if (label->getContentSize().width > kLinkMaxWidth)
        label->setScale(kLinkMaxWidth / label->getContentSize().width);
    // The content size does not include the node's own scale, so the visible width is worked out
    // here: 550 * 0.8 = 440. The label, underline and icon positions depend on it.
    const float labelW = label->getContentSize().width * label->getScaleX();
    // The anchor is the label's middle, so half the visible width is added to reach a given left
    // edge.
    label->setPosition(labelLeft < 0.f ? a / 2 : labelLeft + labelW / 2, b / 2 + 12.f);
    area->addChild(label);

    eng::Sprite* line = frameSprite("terms_accept/label_line.png");
    line->setPosition(label->getPositionX(), label->getPositionY() - 24.f);
    const float lineW = line->getContentSize().width;
    // Stretches the underline to 5 units more than the label: for a label of 200 and a line
    // picture of 50, the scale is 205 / 50 = 4.1. An empty sprite has width 0 and is not scaled.
    if (lineW > 0.f)
        line->setScaleX((labelW + 5.f) / lineW);
    line->setColor(eng::Color3B(kLinkColour.r, kLinkColour.g, kLinkColour.b));
    area->addChild(line);

    eng::Sprite* icon = frameSprite("terms_accept/book.png");
    fitInto(icon, kIconSize, kIconSize);
    icon->setColor(eng::Color3B(kLinkColour.r, kLinkColour.g, kLinkColour.b));
    // The icon is at most 40 wide, so a centre 22 units from the label's edge leaves a gap of at
    // least 2.
    icon->setPosition(labelLeft < 0.f ? label->getPositionX() - labelW / 2 - 22.f : iconX, b / 2 + 5.f);
    area->addChild(icon);
    if (labelOut)
        *labelOut = label;
    if (iconOut)
        *iconOut = icon;
    return area;
}

void TermsAcceptDialog::onTermsUseClick(eng::Ref*) {
    CPlatformDelegate::openWebUrl(kTermsOfUseUrl);
}

void TermsAcceptDialog::onPrivacyClick(eng::Ref*) {
    CPlatformDelegate::openWebUrl(kPrivacyPolicyUrl);
}

void TermsAcceptDialog::onAcceptClick(eng::Ref*) {
    // The callback may take the dialog off the scene and drop its last other reference; this one
    // keeps the object alive until the handler returns.
    eng::RefPtr<TermsAcceptDialog> keep(this);  // the callback leaves for the first screen
    // Calling a copy keeps the running function intact if the callback replaces the stored one.
    // The handler stores no acceptance itself.
    AcceptCallback cb = onAcceptCallback;
    if (cb)
        cb(this);
}
