#pragma once
// The home screen, laid out from "ui/challenge/HomeView.csb": the classic game ("btn_play", which
// says "Continue" over a saved game), today's challenge ("btn_challenge"), the seasonal event
// ("btn_activity", shown only for the events that decorate it), sound, leaderboard, rating and
// sharing ("btn_sound", "btn_rank", "btn_rate", "btn_share") and the terms-of-use and privacy
// links ("btn_term", "btn_privacy"). The buttons are told apart by their layout tags.
//
// After the loading view the six main buttons pop in one after another; 2 s after entry, while
// today's challenge is not won, the layout's "challenge" timeline invites to it in a loop.
//
// The event's queries (its id, whether it is open, the time left) come through ActivitySource,
// which asks ActivityConfigMgr unless a test sets its own; without an event the id is 0 and the
// button hides.
//
// When the screen goes it clears the game service's connected slot: a sign-in the rank button
// asked for and that completes later opens no board over another screen.

#include <array>
#include <functional>
#include <string>

#include "app/SceneType.h"
#include "dialogs/DialogNames.h"
#include "ui/Base/BasicLayer.h"

namespace eng::ui {
class Button;
}
namespace eng {
class Label;
class Sprite;
}  // namespace eng
struct ChallengeInfo;
class BasicDialog;

class HomeView : public BasicLayer {
public:
    static constexpr const char* kLayout = "ui/challenge/HomeView.csb";
    static constexpr const char* kSceneName = "HomeLayer";
    static constexpr const char* kSheet = "plist/new_home.plist";
    enum Tag {
        kTagPlay = 10001,
        kTagChallenge = 10002,
        kTagSound = 10003,
        kTagRank = 10004,
        kTagRate = 10005,
        kTagShare = 10006,
        kTagTerm = 10007,
        kTagPrivacy = 10008,
        kTagActivity = 10009,
    };
    // Store keys owned here: the day the event preview last opened by itself ("%d%d%d" of year,
    // month and day), and whether the player has been to the level map.
    static constexpr const char* kTipsTimeKey = "tips_time";
    static constexpr const char* kFirstEnterLevelViewKey = "isFirstEnterLevelView";
    // The two pages' addresses are remote settings; unset, the pages shipped in the pack.
    static constexpr const char* kTermsUrlKey = "terms_url";
    static constexpr const char* kPrivacyUrlKey = "privacy_url";
    static constexpr const char* kDefaultTermsUrl = "pages/terms_of_use.txt";
    static constexpr const char* kDefaultPrivacyUrl = "pages/privacy_policy.txt";
    // The event's sprite sheet, loaded before its preview opens.
    static constexpr const char* kLevelEnterSheet = "plist/level_enter.plist";
    static constexpr const char* kActivityEnterDialog = DialogNames::kActivityEnter;

    // The event queries the screen asks. Remaining times are {days, hours, minutes}.
    struct ActivitySource {
        std::function<int()> currentId;
        std::function<bool(int)> isOpen;
        std::function<std::array<int, 3>(int)> remainTime;
        std::function<std::array<int, 3>(int)> remainStartTime;
        // The event's preview dialog for an id (named kActivityEnterDialog when shown), or null:
        // ActivityEnterView in the event configuration's source.
        std::function<BasicDialog*(int)> createEnterView;
    };
    // Replaces the queries (an empty member answers "no event": id 0, closed, no time left);
    // resetActivitySource() brings back the event configuration's (ActivityConfigMgr).
    static void setActivitySource(ActivitySource source);
    static void resetActivitySource();
    static const ActivitySource& activitySource();

    // "%dd %dh"; with no days "%dh %dm"; with no days and no hours "%dm".
    static std::string countdownText(int days, int hours, int minutes);
    // The share text: the first "%d" becomes the score, nothing else is a format.
    static std::string shareTextFor(const std::string& text, int score);
    // The address of a page setting, or its shipped fallback when unset.
    static std::string pageUrl(const char* key, const char* fallback);

    static HomeView* create();
    void initData() override;
    void initView() override;
    void initListeners() override;
    void onExit() override;
    void onBtnClicked(eng::Ref* sender) override;
    // The back key: an open rating prompt ("dialog_rate") goes away; else the top dialog closes;
    // with none, the quit question ("dialog_quit") comes up.
    void onkeyBack() override;

    void updateView();
    void UpdateSoundView();
    void loadActAniFinishedCallback();
    void openActivityBtn(float dt);
    void showActivityEnterView();
    void toloadFinishedCallback();
    void submitScore(int score);
    void showRankBoard();
    void onUpdateAchievementInfos(eng::Ref* object);

    void onPlayClicked();
    void onChallengeClicked();
    void onSoundClicked();
    void onRankClicked();
    void onRateClicked();
    void onShareClicked();
    void onTermClicked();
    void onPrivacyClicked();
    void onActivityClicked();

    eng::ui::Button* getPlayButton() const { return playButton; }
    eng::ui::Button* getButton(int tag) const;
    int getCurActId() const { return curActId; }
    const ChallengeInfo* getTodayInfo() const { return todayInfo; }
    const std::string& getTodayKey() const { return todayKey; }
    eng::Label* getCountdownLabel() const { return countdownLabel; }
    eng::Sprite* getActivityIcon() const { return activityIcon; }
    // True when today's puzzle has a board and is not won: the challenge button plays it directly.
    bool canPlayTodayDirectly() const;

    HomeView() = default;

protected:
    ~HomeView() override;

private:
    void placeByScreenFraction(eng::Node* node, float fx, float fy);
    void layoutLinks();
    void popInButtons();
    void startChallengeInvitation(float dt);
    void setSignFrame(const char* button, const std::string& prefix);
    bool gotoRegistered(eSceneType type);
    void addFallbackPlayButton();

    int todayYear = 0, todayMonth = 0, todayDay = 0;
    std::string todayKey;
    const ChallengeInfo* todayInfo = nullptr;
    int curActId = 0;
    eng::ui::Button* playButton = nullptr;
    eng::ui::Button* challengeButton = nullptr;
    eng::ui::Button* soundButton = nullptr;
    eng::ui::Button* rankButton = nullptr;
    eng::ui::Button* rateButton = nullptr;
    eng::ui::Button* shareButton = nullptr;
    eng::ui::Button* activityButton = nullptr;
    eng::ui::Button* termButton = nullptr;
    eng::ui::Button* privacyButton = nullptr;
    eng::Sprite* activityIcon = nullptr;
    eng::Label* countdownLabel = nullptr;
    bool leaving = false;
    bool decorated = false;
};
