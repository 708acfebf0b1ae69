/*
 * Asks before a running game is thrown away and runs the opener's callback at most once for each
 * time it is set. Control goes through init and initView to onBtnClicked, which picks the handler
 * from the button's node name. The callback has to be set before the tap; onYesClick takes it out,
 * and later taps only report.
 */
#include "dialogs/RestartDialog.h"

#include "data/GameData.h"
#include "dialogs/ConfirmationLayout.h"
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
    ConfirmationLayout::swallowTouchesUnder(this);
    return true;
}

void RestartDialog::initView() {
    BasicDialog::initView();  // the dim mask
    ConfirmationLayout::Panel panel;
    if (!ConfirmationLayout::lay(this, kLayout, winWidth_, winHeight_, panel))
        return;
    dialogBg = panel.dialogBg;
    titleBg = panel.titleBg;
    // A daily challenge restarts the day's puzzle; every other game starts anew.
    const std::string question = DialogTexts::text(
        GameData::getInstance()->isGameMode(GameMode::DailyChallenge) ? "challenge_restart_tip"
                                                                      : "restart_tip");
    // 20 is not negative, so addQuestion applies it in place of the font's own spacing; it matters
    // for "restart_tip", which has two lines.
    contentLabel = ConfirmationLayout::addQuestion(this, question, 38.f, 20.f);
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
    // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
    // test above.
    yesCallback = nullptr;
    fn();
    close();
}

void RestartDialog::onNoClick() {
    // Keeps the dialog alive until the handler returns, even if close drops the other references.
    eng::RefPtr<RestartDialog> keep(this);
    close();
    CPlatformDelegate::doEventByName("restart_playon");
}
