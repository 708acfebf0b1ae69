/*
 * Asks a question with two buttons and routes each tap, by the tapped node's name, to a confirm or
 * a cancel handler. The caller stores message and callbacks first; initView then lays out the
 * panel and writes the message into it. Either handler runs its callback, if set, before closing.
 */
#include "dialogs/TipsDialog.h"

#include "data/GameData.h"
#include "dialogs/ConfirmationLayout.h"
#include "dialogs/DialogTexts.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr const char* kQuitFrame = "quit/btn_quit.png";
}  // namespace

// The flag goes up at construction, so a dialog still being filled in and not yet shown already
// counts as pending.
TipsDialog::TipsDialog() {
    GameData::getInstance()->setIsWaitQuiting(true);
}

// Closing alone does not clear the flag: a reference such as keep below delays it until released.
TipsDialog::~TipsDialog() {
    GameData::getInstance()->setIsWaitQuiting(false);
}

TipsDialog* TipsDialog::create() {
    return eng::makeAutoreleased<TipsDialog>();
}

bool TipsDialog::init() {
    if (!BasicDialog::init())
        return false;
    ConfirmationLayout::swallowTouchesUnder(this);
    return true;
}

void TipsDialog::initView() {
    BasicDialog::initView();  // the dim mask
    ConfirmationLayout::Panel panel;
    // On failure the panel and label pointers stay null, so their getters return null.
    if (!ConfirmationLayout::lay(this, kLayout, winWidth_, winHeight_, panel))
        return;
    dialogBg = panel.dialogBg;
    titleBg = panel.titleBg;
    contentLabel = ConfirmationLayout::addQuestion(this, content, 35.f, 5.f);
    // Without the quit picture there is no confirm button: the player can only play on (or use
    // the back key).
    if (!eng::SpriteFrameCache::get().getSpriteFrameByName(kQuitFrame)) {
        if (eng::Node* quit = getNodeByPath("dialog_bg/btn_quit")) {
            eng::logWarning("TipsDialog: no frame %s; the dialog has no confirm button", kQuitFrame);
            quit->setVisible(false);
        }
    }
}

void TipsDialog::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node)
        return;
    // These names must match the layout's; a sender with another name is ignored.
    if (node->getName() == "btn_quit")
        onOkClick();
    else if (node->getName() == "btn_playon")
        onCancelClick();
}

void TipsDialog::onOkClick() {
    eng::RefPtr<TipsDialog> keep(this);  // the callback may switch screens and drop the dialog
    if (okCallback)
        okCallback();
    close();
}

void TipsDialog::onCancelClick() {
    eng::RefPtr<TipsDialog> keep(this);
    // GameLayer sets no cancel callback, so there playing on just closes the dialog.
    if (cancelCallback)
        cancelCallback();
    close();
}
