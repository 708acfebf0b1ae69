#pragma once
// "Continue?" — offered when no tray piece fits any more in a classic game: watch a rewarded video
// to clear space on the board and play on. The game screen builds it, names it "dialog_revive",
// gives it its three callbacks and the revives already used, and adds it centred at draw order
// 101 (its own child, so the result screen, put over the game, covers it):
//
//     auto* revive = ReviveDialog::create();
//     revive->setName(DialogNames::kRevive);
//     revive->setReviveCallback([](ReviveDialog*) { ... play on ... });
//     revive->setDismissCallback([](ReviveDialog*) { ... gameOver(true) ... });
//     revive->setRevivewCancelCallback([](ReviveDialog*) { ... gameOver(false) ... });
//     addChild(revive, 101);
//
// "btn_revive" plays the video through VideoAdsHandler: watched → the revive callback once, then
// the dialog goes; cancelled, or no video within the handler's wait → the cancel callback, then it
// goes (a game whose video never came still ends). When the video vanished before the tap, the
// dismiss callback runs and the dialog stays under the result screen. "btn_revive_close" (hidden
// and dead for the remote "relive_button_delay" seconds, then fading in) runs the dismiss callback
// and goes. Each video gives at most one outcome; a tap while a choice runs does nothing. Every
// touch that misses the buttons stops at the dialog. Three help pictures take turns in the middle
// and the revive button glows now and then.

#include <functional>
#include <string>
#include <vector>

#include "ui/Base/BasicDialog.h"

class MySprite;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

class ReviveDialog : public BasicDialog {
public:
    using Callback = std::function<void(ReviveDialog*)>;

    // Offsets from the dialog's centre (design units, y up).
    static constexpr float kTitleY = 320.f;
    static constexpr float kHelpY = 75.f;
    static constexpr float kTextY = -162.f;
    static constexpr float kReviveY = -285.f;
    static constexpr float kCloseX = 252.f, kCloseY = 387.f;
    // Help pictures: the first change at once, then every 2 s; after the third a 4 s rest, then
    // every 1.5 s. The button glows 1 s after set-up and 1 s after the third picture starts.
    static constexpr float kHelpFirstInterval = 2.f;
    static constexpr float kHelpRest = 4.f;
    static constexpr float kHelpLaterInterval = 1.5f;
    static constexpr float kHelpFade = 0.4f;
    static constexpr float kGlowDelay = 1.f;
    static constexpr float kCloseFade = 1.f;

    static ReviveDialog* create();
    bool init() override;
    void initView() override;
    void onEnter() override;
    // Off the screen the dialog lets go of its callbacks (they hold the game screen, its parent)
    // and of a video still playing: a screen that went has nothing to continue or end.
    void onExit() override;

    Callback getReviveCallback() const { return reviveCallback; }
    void setReviveCallback(Callback cb) { reviveCallback = std::move(cb); }
    Callback getDismissCallback() const { return dismissCallback; }
    void setDismissCallback(Callback cb) { dismissCallback = std::move(cb); }
    Callback getRevivewCancelCallback() const { return revivewCancelCallback; }
    void setRevivewCancelCallback(Callback cb) { revivewCancelCallback = std::move(cb); }
    int getReviveTimes() const { return reviveTimes; }
    void setReviveTimes(int times) { reviveTimes = times; }

    // The player's choices and the video's cancellation.
    void onClickRevive(eng::Ref* sender);
    void onClickClose(eng::Ref* sender);
    void onCanceled(eng::Ref* sender);
    // The next help picture fades in over the holder.
    void updateHelpImage(float);
    void playReviveBtnAnim();

    bool getButtonsEnabled() const { return buttonsEnabled; }
    int getHelpIndex() const { return helpIndex; }
    const std::vector<std::string>& getHelpPictures() const { return helpPictures; }
    // The seconds the close button waits before it fades in (the remote value or its fallback).
    float getCloseDelay() const { return closeDelay; }
    MySprite* getReviveButton() const { return reviveButton; }
    MySprite* getCloseButton() const { return closeButton; }
    eng::Sprite* getHelpHolder() const { return helpHolder; }
    // The picture the holder shows now ("" before the first change has landed).
    const std::string& getShownHelpPicture() const { return shownHelp; }
    eng::Label* getTextLabel() const { return textLabel; }

    ReviveDialog();

protected:
    ~ReviveDialog() override;

private:
    void onVideoRewarded();
    // The video did not pay out (cancelled, or never came): the game ends as for a cancel.
    void onVideoFailed();
    void startHelpCycle(float interval);
    void stopHelpTimers();
    // Off the screen: through the dialog manager when it tracks the dialog, else directly.
    void leave();
    // The callback, taken out first so it can run only once.
    void runOnce(Callback& cb);

    Callback reviveCallback;
    Callback dismissCallback;
    Callback revivewCancelCallback;
    int reviveTimes = 0;
    bool buttonsEnabled = true;
    // A video was asked for and has not reported yet (watched, cancelled or timed out); reports
    // when none is pending are ignored.
    bool videoPending = false;
    std::vector<std::string> helpPictures{"img/revive/pic.png", "img/revive/pic_2.png",
                                          "img/revive/pic_3.png"};
    int helpIndex = 0;
    std::string shownHelp;
    float closeDelay = 0.f;
    bool closeReady = false;
    eng::Node* content = nullptr;  // centred on the window; the offsets above are in it
    eng::Sprite* helpHolder = nullptr;
    eng::Label* textLabel = nullptr;
    MySprite* reviveButton = nullptr;
    MySprite* closeButton = nullptr;
    eng::Sprite* outerLight = nullptr;
    eng::Sprite* innerRing = nullptr;
    eng::Sprite* innerGlow = nullptr;
};
