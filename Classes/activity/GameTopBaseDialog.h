#pragma once
// The top bar of an activity level screen: what the score bar (LevelGameScoreTopDialog) and the
// collection bar (LevelGameTopDialog) share, and the type through which the rest of the activity
// mode reaches the bar (ActivityGameData::getGameTopBaseDialog). It follows "over" and "revive",
// knows whether the level was won while it lives and whether the win celebration has started.
//
// Shared by both bars: the layout's container ("node_pause" marks the pause switch, its parent
// receives every node a bar adds), the in-level menu (pause switch "btn_pause" sliding the goal
// display off the left edge and the restart "btn_restart", sound "btn_sound" and home "btn_home"
// items in), leaving and restarting (with "dialog_tips" / "dialog_restart"), the win: the level
// moves on once, the success analytics, the "particle/levelup.plist" celebration and, 2 s later,
// the interstitial (when one is ready) before the result dialog; and the level-start banner's frame
// ("ui/activity/TargetStartDialog.csb"), into which each bar puts its goal.
//
// A level without a definition, or a layout without "node_pause", leaves the bar inert: an error
// line, nothing shown, no event answered, the player's progress kept.
//
// The screen adds it as an ordinary child; it is never shown through the dialog manager.

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "ui/Base/BasicDialog.h"

namespace eng {
class FiniteTimeAction;
namespace ui {
class Button;
}
}  // namespace eng
class SelectSwitcher;
struct ActivityConfigInfo;

class GameTopBaseDialog : public BasicDialog {
public:
    static constexpr const char* kBarName = "level_top_bar";
    static constexpr const char* kBannerLayout = "ui/activity/TargetStartDialog.csb";
    static constexpr float kBannerDelay = 0.7f;  // after the set-up, when no snapshot exists
    static constexpr float kWinDialogDelay = 2.f;
    enum { kTagHome = 10001, kTagRestart = 10002 };

    // LevelGameScoreTopDialog when `levelType` is 1, else LevelGameTopDialog; null only when the
    // bar cannot be created.
    static GameTopBaseDialog* createForLevelType(int levelType, const eng::Size& size);

    virtual bool getIsMenuOpened() const { return isMenuOpened; }
    virtual void setIsMenuOpened(bool on) { isMenuOpened = on; }
    virtual bool getIsGameOver() const { return isGameOver; }
    virtual void setIsGameOver(bool on) { isGameOver = on; }
    virtual bool getIsSuccess() const { return isSuccess; }
    virtual void setIsSuccess(bool on) { isSuccess = on; }
    virtual bool getIsShowOver() const { return isShowOver; }
    virtual void setIsShowOver(bool on) { isShowOver = on; }
    // Where a collected target of picture `fileNum` flies to, in world space. The base bar shows
    // no targets: it logs and answers (0, 0).
    virtual eng::Vec2 getTargetPtInWorld(int fileNum);

    void onGameOverNotified(eng::Ref*) { isGameOver = true; }
    void onGameReviveNotified(eng::Ref*) { isGameOver = false; }
    // The layout's buttons by tag: home and restart.
    void onBtnClicked(eng::Ref* sender) override;
    void onBtnHome();
    void onBtnRestart();
    // The restart question; its confirm resets the level's progress and plays the level again.
    void doRestartGame();
    // The in-level menu, from the pause switch: after "over" only the click sounds.
    void onPauseCallback(eng::Ref* sender);
    // The level-start banner.
    virtual void showTargetAni() = 0;
    // The level's result dialog (won or lost, as getIsSuccess says).
    virtual void onShowActivityOver(eng::Ref* sender) = 0;

    void onExit() override;

    // For tests and scripts.
    bool isInert() const { return inert; }
    const ActivityConfigInfo* getLevelInfo() const { return levelInfo; }
    SelectSwitcher* getPauseSwitch() const { return pauseSwitch; }
    SelectSwitcher* getSoundSwitch() const { return soundSwitch; }
    eng::ui::Button* getHomeButton() const { return homeButton; }
    eng::ui::Button* getRestartButton() const { return restartButton; }
    eng::Node* getContainer() const { return container; }
    // The banner's root while it runs, else null.
    eng::Node* getBannerRoot() const { return bannerRoot; }

    GameTopBaseDialog();

protected:
    ~GameTopBaseDialog() override;
    // The bar sits in the screen: no dim mask of its own; `size` is its content size.
    bool initBar(const eng::Size& size);
    // The level being played; a missing definition makes the bar inert.
    void initData() override;
    // Observes "over" and "revive"; the bars add their own events after calling it.
    void initListeners() override;

    // Binds the bar's layout at the bar's centre and builds the pause switch, the menu items and
    // the sound switch. False (the bar is then inert) when the layout or "node_pause" is missing.
    bool bindBar(const std::string& layout);
    // A goal display node that slides away while the menu is open; `rest` is where it stands.
    void addDisplay(eng::Node* node, const eng::Vec2& rest) { displays.push_back({node, rest}); }
    // The display whose width and place decide how far the goal slides.
    void setMenuAnchor(eng::Node* node) { menuAnchor = node; }
    // Called before the displays slide away (opening) or back (closing).
    virtual void onMenuSliding(bool opening) {}
    // The level's progress keys back to 0 (a confirmed restart).
    virtual void resetProgressKeys() = 0;

    // The first win of this bar moves the player's level on; true when this call did.
    bool markWon();
    // "activity_level_success" (level and play time) and "activity_level_success_<level>".
    void sendSuccessEvents();
    // "audio/newRecord.mp3" and the level-up stars over the running scene.
    void playCelebration();
    // After the celebration: the interstitial first when one is ready, then `showResult`.
    void runWinDialogStep(std::function<void()> showResult);
    // Plays "audio/newGame.mp3" at once with a snapshot, else after 0.7 s with the banner.
    void startLevel();

    // The banner's frame: loads it over the running scene with "Level N" and answers its
    // "bgNode" (null when the layout cannot be loaded: no banner then).
    eng::Node* openBanner();
    // Runs the banner's drop, pop, hold and leave on "bgNode"; `hold` runs between the drop and
    // the leave, and the banner is removed at the end.
    void runBanner(eng::FiniteTimeAction* pop, eng::FiniteTimeAction* hold);
    // Takes the banner away (its end, or the bar leaving the scene).
    void closeBanner();
    virtual void forgetBannerNodes() {}

    bool isMenuOpened = false;
    bool isGameOver = false;
    bool isSuccess = false;
    bool isShowOver = false;
    bool inert = false;
    const ActivityConfigInfo* levelInfo = nullptr;

    eng::Node* container = nullptr;
    SelectSwitcher* pauseSwitch = nullptr;
    SelectSwitcher* soundSwitch = nullptr;
    eng::ui::Button* homeButton = nullptr;
    eng::ui::Button* restartButton = nullptr;
    eng::Vec2 homeRest, restartRest, soundRest;

    eng::Node* bannerRoot = nullptr;
    eng::Node* bannerPanel = nullptr;
    eng::Node* bannerContent = nullptr;
    eng::Vec2 bannerRest;

private:
    struct Display {
        eng::Node* node = nullptr;
        eng::Vec2 rest;
    };
    void openMenu();
    void closeMenu();
    void stopMenuActions();

    std::vector<Display> displays;
    eng::Node* menuAnchor = nullptr;
};
