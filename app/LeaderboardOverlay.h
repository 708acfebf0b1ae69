#pragma once
// The desktop's leaderboard screen: what a phone's game service shows when the game opens a board,
// drawn over the running scene from the stand-ins' store (StandInBoard). Node "leaderboard_overlay":
// a dim cover, a panel with the board's title, the entries best first (rank, name, score; the
// player's row highlighted) and the close button "btn_leaderboard_close". The button and the back
// key close it; every touch on it is swallowed, so nothing under it hears a tap meant for it.
//
// Desktop only: the app installs it as the stand-ins' show hook (installHook); a phone build never
// has it. Main thread.

#include <string>

#include "ModalOverlay.h"

class LeaderboardOverlay : public ModalOverlay {
public:
    static constexpr const char* kName = "leaderboard_overlay";
    static constexpr const char* kCloseName = "btn_leaderboard_close";
    static constexpr int kZOrder = 200000;
    static constexpr int kMaxRows = 10;

    // Opens the board over the running scene, replacing an overlay already open. Null without a
    // running scene.
    static LeaderboardOverlay* show(const std::string& board);
    // The open overlay of the running scene, or null.
    static LeaderboardOverlay* current();
    // Makes show() the stand-ins' show hook; uninstallHook() removes it.
    static void installHook();
    static void uninstallHook();

    static LeaderboardOverlay* create(const std::string& board);
    bool initWithBoard(const std::string& board);
    void close() override;

    const std::string& getBoard() const { return board_; }
    int getRowCount() const { return rows_; }

    LeaderboardOverlay() = default;

protected:
    ~LeaderboardOverlay() override = default;

private:
    std::string board_;
    int rows_ = 0;
};
