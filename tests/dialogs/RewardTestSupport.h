#pragma once
// The board and tray on a running scene (traytest::TrayTest: a fake platform, the rotate button in
// the tray, both registered as the classic game's) with the generated pack loaded as the game
// screen loads it, the game's dialogs registered, and a rewarded video the cases can make ready,
// watch, cancel or let time out.

#include <string>

#include "../board_tray/TrayTestSupport.h"

namespace rewardtest {

class RewardTest : public traytest::TrayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The platform answers "a video is ready" for the first `readyAnswers` questions, then "none"
    // (-1: always ready). Both kinds, rewarded and full-screen.
    void setVideoReadyFor(int readyAnswers);
    void watchVideo();   // the platform reports the video watched; its outcome arrives 1 s later
    void cancelVideo();  // the platform reports it closed without reward
    size_t videosShown() const;
    // A tap (touch 0) on the centre of the visible node named `name` anywhere on the scene, and the
    // two frames a picture button takes to answer.
    bool tapNode(const std::string& name);
    eng::Node* findVisible(const std::string& name) const;
    // An analytics event by name was sent (the bridge's trace line).
    bool sent(const std::string& event) const;
    bool stored(const std::string& key) const;
};

}  // namespace rewardtest
