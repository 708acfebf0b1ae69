#include "dialogs/QuitGameDialog.h"

#include "app/SceneManager.h"
#include "data/GameData.h"
#include "dialogs/DialogTexts.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "platform/CPlatformDelegate.h"

QuitGameDialog::QuitGameDialog() {
    GameData::getInstance()->setIsWaitQuiting(true);
}

QuitGameDialog::~QuitGameDialog() {
    GameData::getInstance()->setIsWaitQuiting(false);
}

QuitGameDialog* QuitGameDialog::create() {
    return eng::makeAutoreleased<QuitGameDialog>();
}

bool QuitGameDialog::init() {
    if (!BasicDialog::init())
        return false;
    // The home screen under it hears no touch while the question is up.
    eng::TouchListener* swallow = eng::TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](eng::Touch*, eng::InputEvent*) { return true; };
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(swallow, this);
    return true;
}

void QuitGameDialog::initView() {
    BasicDialog::initView();  // the dim mask
    if (!bindCsb(kLayout))
        return;  // logged by bindCsb; the mask alone still leaves with the back key
    eng::Node* root = getRootNode();
    dialogBg = getNodeByPath("dialog_bg");
    titleBg = getNodeByPath("dialog_bg/title_bg");
    if (dialogBg) {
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
        const eng::Size size = box->getContentSize();
        contentLabel =
            eng::Label::createWithTTF(DialogTexts::text("quit_dialog_desc"), DialogTexts::font(), 38.f, size,
                                      eng::TextHAlign::Center, eng::TextVAlign::Center);
        if (contentLabel) {
            contentLabel->setTextColor(eng::Color4B(140, 35, 5, 255));
            contentLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            contentLabel->setPosition(size.width / 2, size.height / 2);
            box->addChild(contentLabel);
        }
    }
}

void QuitGameDialog::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node)
        return;
    if (node->getName() == "btn_quit")
        onQuitClick();
    else if (node->getName() == "btn_playon")
        onPlayOnClick();
}

void QuitGameDialog::onQuitClick() {
    CPlatformDelegate::doEventByName("quit_yes");
    // The dialog stays up: the app ends with the question on screen, as a phone's app does when it
    // is left, and the shut-down takes the dialog with everything else.
    eng::logInfo("QuitGameDialog: the player quits");
    SceneManager::getInstance()->exitSystem();
}

void QuitGameDialog::onPlayOnClick() {
    close();
    CPlatformDelegate::doEventByName("game_quit_playon");
}
