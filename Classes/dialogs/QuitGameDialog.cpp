/*
 * Asks whether to leave the game and acts on the answer. The constructor and destructor hold the
 * store's pending flag for the object's lifetime, init shuts off touches below, initView lays out
 * the panel and the question, and onBtnClicked routes a button to its handler by node name.
 */
#include "dialogs/QuitGameDialog.h"

#include "app/SceneManager.h"
#include "data/GameData.h"
#include "dialogs/ConfirmationLayout.h"
#include "dialogs/DialogTexts.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "platform/CPlatformDelegate.h"

QuitGameDialog::QuitGameDialog() {
    // Tied to the object, not to its visibility: the flag stays set as long as someone holds a
    // reference to the dialog.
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
    ConfirmationLayout::swallowTouchesUnder(this);
    return true;
}

void QuitGameDialog::initView() {
    BasicDialog::initView();  // the dim mask
    ConfirmationLayout::Panel panel;
    // Without the layout the three node pointers stay null, and the getters return null.
    if (!ConfirmationLayout::lay(this, kLayout, winWidth_, winHeight_, panel))
        return;
    dialogBg = panel.dialogBg;
    titleBg = panel.titleBg;
    const std::string question = DialogTexts::text("quit_dialog_desc");
    contentLabel =
        ConfirmationLayout::addQuestion(this, question, 38.f, ConfirmationLayout::kFontLineSpacing);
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
    // Reported first, since exitSystem ends the app.
    CPlatformDelegate::doEventByName("quit_yes");
    // The dialog stays up: the app ends with the question on screen, as a phone's app does when it
    // is left, and the shut-down takes the dialog with everything else.
    eng::logInfo("QuitGameDialog: the player quits");
    SceneManager::getInstance()->exitSystem();
}

void QuitGameDialog::onPlayOnClick() {
    // No member is used after close, which may let go of the dialog.
    close();
    CPlatformDelegate::doEventByName("game_quit_playon");
}
