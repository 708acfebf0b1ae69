#pragma once
// "Start a new game?" — the confirmation asked before a running game is restarted. The left
// button ("btn_quit") runs the caller's yes-callback once and closes; without a callback it only
// reports the tap and the dialog stays. The right one ("btn_playon") closes and the game goes on.
// While a RestartDialog exists the player store reports a pending confirmation, so DialogMgr opens
// no other named dialog over it.
//
// The score bar (and the level bars) build it, name it "dialog_restart", set the callback and show
// it; the factory also builds it by name:
//
//     auto* restart = RestartDialog::create();
//     restart->setName(DialogNames::kRestart);
//     restart->setYesCallback([] { GameNotify::post(GameEvents::kRestartGame); });
//     DialogMgr::getInstance()->show(restart);

#include <functional>

#include "ui/Base/BasicDialog.h"

namespace eng {
class Label;
}

class RestartDialog : public BasicDialog {
public:
    // The layout: the panel "dialog_bg" with "title_bg", the text box "content" and the buttons
    // "btn_quit" and "btn_playon"; "get" pops the panel in, "out" takes it away.
    static constexpr const char* kLayout = "ui/RestartDialog.csb";

    static RestartDialog* create();
    bool init() override;
    void initView() override;
    void onBtnClicked(eng::Ref* sender) override;

    void setYesCallback(std::function<void()> cb) { yesCallback = std::move(cb); }
    bool hasYesCallback() const { return static_cast<bool>(yesCallback); }

    // Left button: "restart_yes"; then, with a callback, run it, clear it and close.
    void onYesClick();
    // Right button: close, "restart_playon".
    void onNoClick();

    eng::Node* getDialogBg() const { return dialogBg; }
    eng::Node* getTitleBg() const { return titleBg; }
    // The question as laid out (null before the dialog entered the screen).
    eng::Label* getContentLabel() const { return contentLabel; }

    RestartDialog();

protected:
    ~RestartDialog() override;

private:
    std::function<void()> yesCallback;
    eng::Node* dialogBg = nullptr;
    eng::Node* titleBg = nullptr;
    eng::Label* contentLabel = nullptr;
};
