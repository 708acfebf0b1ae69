#pragma once
// The desktop stand-ins' game service data, kept in the game's key-value store under "standin."
// keys so it lasts from run to run and `--dump-store` shows it:
//   "standin.board.<board>"  the board's rivals, seeded once: "name:score" joined by "|";
//   "standin.score.<board>"  the player's best submitted score on that board, decimal text;
//   "standin.unlocked"       the achievement identifiers unlocked, one per line;
//   "standin.last_share"     the last text shared.
// <board> is the leaderboard identifier with every character outside [A-Za-z0-9._-] made "_".
//
// The in-process stand-in (CPlatformStandIn) calls these directly; the Java stand-in does the same
// in Java over the desktop-only native methods of org.tarnix.cpp.StandIn (storeGet and storePut,
// limited to "standin." keys; wallClockMillis, the game's clock) and reaches the desktop's screens
// through desktopShow. Nothing here
// draws: the desktop app installs the hook that opens its leaderboard overlay; a phone build never
// installs one, so a show request there does nothing.

#include <jni.h>

#include <functional>
#include <string>
#include <vector>

class StandInBoard {
public:
    static constexpr const char* kLastShareKey = "standin.last_share";
    static constexpr const char* kUnlockedKey = "standin.unlocked";
    static constexpr const char* kPlayerName = "You";

    struct Entry {
        std::string name;
        int score = 0;
        bool player = false;
    };

    // The fixed rivals every board is seeded with.
    struct Rival {
        const char* name;
        int score;
    };
    static const std::vector<Rival>& rivals();

    static std::string safeBoardName(const std::string& board);
    static std::string boardKey(const std::string& board);
    static std::string scoreKey(const std::string& board);

    // Writes the rivals when the board has none yet.
    static void seed(const std::string& board);
    // Seeds the board, then keeps the better of the stored and the given score.
    static void submit(const std::string& board, int score);
    // The player's entry score as decimal text; empty when none (or the stored text is not one).
    static std::string playerEntry(const std::string& board);
    // Rivals and the player, best first (equal scores by name, the player last among equals).
    static std::vector<Entry> entries(const std::string& board);

    // Marks an achievement unlocked (kept once).
    static void unlock(const std::string& achievement);
    // The cup list answered to the game: the configured list with the unlocked entries' state set
    // to 0, then an entry for every unlocked identifier the list does not name.
    static std::string cupList(const std::string& configured);

    // The shared text: one info line and "standin.last_share".
    static void share(const std::string& text);

    // ---- the desktop's leaderboard screen -----------------------------------------------------------
    using ShowHook = std::function<void(const std::string& board)>;
    // The desktop app's overlay; empty removes it. Main thread.
    static void setShowHook(ShowHook hook);
    static bool hasShowHook();
    // Hands the request to the main thread, where the hook then installed opens the board.
    static void requestShow(const std::string& board);

    // The desktop-only native methods of "org/tarnix/cpp/StandIn" the hosted VM binds.
    static constexpr const char* kJavaClass = "org/tarnix/cpp/StandIn";
    static const JNINativeMethod* javaNatives(int& count);

    StandInBoard() = delete;
};
