#pragma once
// "Quit the game?" — asked by the home screen's back key. The left button ("btn_quit") ends the app
// at once, the dialog still up; the right one ("btn_playon") closes it. While it exists the player
// store reports a pending confirmation, so DialogMgr opens no other named dialog over it (only
// another "dialog_quit" request, which finds this one).
//
// Opened by name: DialogMgr::show("dialog_quit") builds it through the dialog factory.

#include "ui/Base/BasicDialog.h"

namespace eng {
class Label;
}

class QuitGameDialog : public BasicDialog {
public:
    // The layout: the panel "dialog_bg" with "title_bg", the text box "content" and the buttons
    // "btn_quit" and "btn_playon"; "get" pops the panel in, "out" takes it away.
    static constexpr const char* kLayout = "ui/QuitGameDialog.csb";

    static QuitGameDialog* create();
    bool init() override;
    void initView() override;
    void onBtnClicked(eng::Ref* sender) override;

    // Left button: analytics "quit_yes", then the app ends (SceneManager::exitSystem).
    void onQuitClick();
    // Right button: close, analytics "game_quit_playon".
    void onPlayOnClick();

    eng::Node* getDialogBg() const { return dialogBg; }
    eng::Node* getTitleBg() const { return titleBg; }
    // The question as laid out (null before the dialog entered the screen).
    eng::Label* getContentLabel() const { return contentLabel; }

    QuitGameDialog();

protected:
    ~QuitGameDialog() override;

private:
    eng::Node* dialogBg = nullptr;
    eng::Node* titleBg = nullptr;
    eng::Label* contentLabel = nullptr;
};
