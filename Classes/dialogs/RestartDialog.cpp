#include "dialogs/RestartDialog.h"

#include "data/GameData.h"
#include "dialogs/DialogTexts.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "platform/CPlatformDelegate.h"

RestartDialog::RestartDialog() {
    GameData::getInstance()->setIsWaitQuiting(true);
}

RestartDialog::~RestartDialog() {
    GameData::getInstance()->setIsWaitQuiting(false);
}

RestartDialog* RestartDialog::create() {
    return eng::makeAutoreleased<RestartDialog>();
}

bool RestartDialog::init() {
    if (!BasicDialog::init())
        return false;
    // Nothing under the dialog hears a touch while it is up; its own buttons are drawn above it
    // and hear first.
    eng::TouchListener* swallow = eng::TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](eng::Touch*, eng::InputEvent*) { return true; };
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(swallow, this);
    return true;
}

void RestartDialog::initView() {
    BasicDialog::initView();  // the dim mask
    if (!bindCsb(kLayout))
        return;  // logged by bindCsb; the mask alone still leaves with the back key
    eng::Node* root = getRootNode();
    dialogBg = getNodeByPath("dialog_bg");
    titleBg = getNodeByPath("dialog_bg/title_bg");
    if (dialogBg) {
        // A little above the middle of the window, whatever its height.
        dialogBg->setPosition(winWidth_ * 0.5f - root->getPositionX(),
                              winHeight_ * 0.54f - 30.f - root->getPositionY());
    }
    if (titleBg) {
        if (eng::Sprite* title = DialogTexts::languageSprite("label_tips_title_")) {
            title->setName("title");
            title->setPosition(titleBg->getContentSize().width / 2, titleBg->getContentSize().height / 2);
            titleBg->addChild(title);
        }
    }
    if (eng::Node* box = getNodeByPath("dialog_bg/content")) {
        // A daily challenge restarts the day's puzzle; every other game starts anew.
        const bool challenge = GameData::getInstance()->isGameMode(GameMode::DailyChallenge);
        const eng::Size size = box->getContentSize();
        contentLabel = eng::Label::createWithTTF(
            DialogTexts::text(challenge ? "challenge_restart_tip" : "restart_tip"), DialogTexts::font(), 38.f,
            size, eng::TextHAlign::Center, eng::TextVAlign::Center);
        if (contentLabel) {
            contentLabel->setLineSpacing(20.f);
            contentLabel->setTextColor(eng::Color4B(140, 35, 5, 255));
            contentLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            contentLabel->setPosition(size.width / 2, size.height / 2);
            box->addChild(contentLabel);
        }
    }
}

void RestartDialog::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node)
        return;
    if (node->getName() == "btn_quit")
        onYesClick();
    else if (node->getName() == "btn_playon")
        onNoClick();
}

void RestartDialog::onYesClick() {
    CPlatformDelegate::doEventByName("restart_yes");
    if (!yesCallback)
        return;
    eng::RefPtr<RestartDialog> keep(this);  // the callback may switch screens and drop the dialog
    // Taken out before it runs: a second tap during the close finds none.
    std::function<void()> fn = std::move(yesCallback);
    yesCallback = nullptr;
    fn();
    close();
}

void RestartDialog::onNoClick() {
    eng::RefPtr<RestartDialog> keep(this);
    close();
    CPlatformDelegate::doEventByName("restart_playon");
}
