#pragma once
// "Leave this game?" — the confirmation asked before a running game is left for the home screen or
// the challenge calendar. The left button ("btn_quit") runs the caller's confirm callback, the
// right one ("btn_playon") keeps playing; both then close the dialog. While a TipsDialog exists the
// player store reports a pending confirmation, so DialogMgr opens no other named dialog over it.
//
// Opened by name: DialogMgr::show("dialog_tips") builds it through the dialog factory. Callers set
// the message and the confirm callback before it enters the screen:
//
//     auto* tips = dynamic_cast<TipsDialog*>(DialogFactory::getDialogByName(DialogNames::kTips));
//     tips->setContent(DialogTexts::text("back_home_tip"));
//     tips->setOkCallback([] { SceneManager::getInstance()->replaceScene("HomeLayer"); });
//     DialogMgr::getInstance()->show(tips);

#include <functional>
#include <string>

#include "ui/Base/BasicDialog.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class TipsDialog : public BasicDialog {
public:
    // The layout: the panel "dialog_bg" with "title_bg", the text box "content" and the buttons
    // "btn_quit" and "btn_playon"; "get" pops the panel in, "out" takes it away.
    static constexpr const char* kLayout = "ui/TipsDialog.csb";

    static TipsDialog* create();
    bool init() override;
    void initView() override;
    void onBtnClicked(eng::Ref* sender) override;

    // The message; laid out when the dialog enters the screen ("no define!!!" until set).
    void setContent(const std::string& text) { content = text; }
    const std::string& getContent() const { return content; }
    void setOkCallback(std::function<void()> cb) { okCallback = std::move(cb); }
    void setCancelCallback(std::function<void()> cb) { cancelCallback = std::move(cb); }

    // Left button: the confirm callback (if any), then close.
    void onOkClick();
    // Right button: the cancel callback (if any), then close.
    void onCancelClick();

    eng::Node* getDialogBg() const { return dialogBg; }
    eng::Node* getTitleBg() const { return titleBg; }
    // The message as laid out (null before the dialog entered the screen).
    eng::Label* getContentLabel() const { return contentLabel; }

    TipsDialog();

protected:
    ~TipsDialog() override;

private:
    eng::Node* dialogBg = nullptr;
    std::function<void()> okCallback;
    std::function<void()> cancelCallback;
    std::string content = "no define!!!";
    eng::Node* titleBg = nullptr;
    eng::Label* contentLabel = nullptr;
};
