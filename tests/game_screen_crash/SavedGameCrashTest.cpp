#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "GameScreenTestSupport.h"
#include "board/GameBoard.h"
#include "data/GameData.h"
#include "data/split.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "support/kit/Process.h"

namespace {

using screentest::GameScreenTest;

// The app's children: a killed one never reaches the leak check, and the one that ends keeps its
// caches to the end by design, so none of them runs it.
kit::RunOptions appOptions() {
    kit::RunOptions o;
    o.env = {"ASAN_OPTIONS=detect_leaks=0"};
    return o;
}

// Runs the app until its bot has finished a game; true when it exited 0 with its summary line.
bool playToTheEnd(const std::vector<std::string>& args) {
    const kit::RunResult r = kit::run(kit::appBinary(), args, appOptions());
    EXPECT_TRUE(r.exitedWith(0)) << r.describe();
    const std::string line = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(line.rfind("autoplay: final score ", 0), 0u) << r.out;
    return r.exitedWith(0) && line.rfind("autoplay: final score ", 0) == 0;
}

bool isNumber(const std::string& s, bool allowMinus = false) {
    if (s.empty())
        return false;
    size_t i = allowMinus && s[0] == '-' ? 1 : 0;
    if (i == s.size())
        return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

// What a saved game must look like whatever moment the app died at: empty (no game running), or
// score; 100 board squares; 3 tray slots; the game-over mark; the rotate state.
std::string checkSavedText(const std::string& text) {
    if (text.empty())
        return "";
    std::vector<std::string> parts = split(text, ";");
    if (parts.size() != 5)
        return "not five sections";
    if (!isNumber(parts[0]))
        return "score is not a number";
    std::vector<std::string> squares = split(parts[1], ",");
    if (squares.size() != 100)
        return "board has " + std::to_string(squares.size()) + " squares";
    for (const std::string& sq : squares) {
        std::vector<std::string> f = split(sq, "&");
        if (f.size() != 2 || !isNumber(f[0]) || (f[1] != "0" && f[1] != "1"))
            return "bad square " + sq;
    }
    std::vector<std::string> slots = split(parts[2], ",");
    if (slots.size() != 4 || !slots[3].empty())
        return "tray is not three slots";
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> f = split(slots[i], "&");
        if (f.size() == 2 ? !(f[0] == "-1" && f[1] == "-1")
                          : f.size() != 3 || !isNumber(f[0]) || !isNumber(f[1]))
            return "bad tray slot " + slots[i];
    }
    if (parts[3] != "0" && parts[3] != "1")
        return "bad game-over mark";
    std::vector<std::string> rot = split(parts[4], "&");
    if (rot.size() != 2 || !isNumber(rot[0]) || !isNumber(rot[1]))
        return "bad rotate state";
    return "";
}

class SavedGameCrashTest : public GameScreenTest {
protected:
    // The store of the killed app, read (and for the resume check, used) by this process.
    std::string readStore(const std::string& dir) {
        eng::KeyValueStore::resetShared();
        eng::FileUtils::get().setWritablePath(dir);
        return eng::KeyValueStore::get().getStringForKey("gameInfo", "");
    }
};

TEST_F(SavedGameCrashTest, EveryKillLeavesAGameThatResumesAsSaved) {
    const std::string dir = test::makeTempDir("corvanta-crash");
    const std::vector<std::string> base = {"--headless", "--autoplay", "--data-dir",
                                           dir,          "--assets",   test::builtAssetsDir()};
    const int kRounds = std::getenv("CRASH_ROUNDS") ? std::atoi(std::getenv("CRASH_ROUNDS")) : 50;
    // A first game played to its end says how long one takes on this machine (a third of a second
    // in an optimised build, seconds under the sanitizers); the kills fall anywhere within that.
    // That game has no revive offers (no video), so it is the length of one stretch of play. The
    // rounds play with videos: the bot takes both offers, and as each round resumes the game the
    // last one left, a game runs on across rounds, through its revives.
    std::vector<std::string> withoutVideos = base;
    withoutVideos.insert(withoutVideos.end(), {"--ads", "none"});
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(playToTheEnd(withoutVideos));
    const int gameMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> killAfterMs(gameMs / 20, gameMs);
    int withGame = 0, resumed = 0, resumedRevived = 0;
    // On a loaded machine a run's pace varies and fewer kills land inside a game: go on (up to four
    // times the rounds) until enough have, rather than fail by chance, kills in revived games
    // among them.
    const auto enough = [&] { return withGame >= 8 && resumed >= 5 && resumedRevived >= 2; };
    int round = 0;
    for (; round < kRounds || (!enough() && round < 4 * kRounds); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::string> args = base;
        args.push_back("--seed");
        args.push_back(std::to_string(round));
        kit::Process app;
        ASSERT_TRUE(app.start(kit::appBinary(), args, appOptions()));
        app.waitFor(killAfterMs(rng) / 1000.0);
        app.kill(SIGKILL);
        app.wait();

        const std::string text = readStore(dir);
        ASSERT_EQ(checkSavedText(text), "") << text;
        const int revivesUsed = eng::KeyValueStore::get().getIntegerForKey("use_revive_times", 0);
        ASSERT_GE(revivesUsed, 0);
        ASSERT_LE(revivesUsed, 2);
        if (text.empty())
            continue;
        ++withGame;
        // The saved game restored into a live board and tray writes itself back unchanged.
        GameData::destroyInstance();
        GameLayerData::destroyInstance();
        GameLayerData* d = GameLayerData::getIntance();
        d->loadGameInfo();
        if (!d->hasGameSaveStatus())
            continue;  // ended (game-over mark) or a fresh game with nothing placed yet
        open("GameLayer");
        ASSERT_NE(gameLayer(), nullptr);
        // A revived game comes back with the revives it has used: no more offers than it had left.
        EXPECT_EQ(gameLayer()->getUseReviveTimes(), revivesUsed) << text;
        d->saveGameInfo();
        const std::string back = eng::KeyValueStore::get().getStringForKey("gameInfo", "");
        std::vector<std::string> was = split(text, ";"), now = split(back, ";");
        if (was[2] == "-1&-1,-1&-1,-1&-1,") {
            // Saved between a drop that emptied the tray and that move's resolution (a star landing
            // saves too): the resumed game deals a new tray; everything else comes back unchanged.
            ASSERT_EQ(now.size(), 5u) << back;
            EXPECT_EQ(checkSavedText(back), "") << back;
            EXPECT_EQ(now[2].find("-1&-1"), std::string::npos) << "a dealt tray: " << back;
            was[2] = now[2];
            EXPECT_EQ(now, was);
        } else if (now.size() == 5 && was[3] == "0" && now[3] == "1") {
            // Killed after the move was saved but before its game-over test ran: the resumed game
            // runs that test itself and finds no place for the tray, so it is saved as over.
            ASSERT_NE(gameLayer()->getGameBoard(), nullptr);
            EXPECT_TRUE(gameLayer()->getGameBoard()->getIsGameOver()) << back;
            was[3] = now[3];
            EXPECT_EQ(now, was);
        } else {
            EXPECT_EQ(back, text);
        }
        ++resumed;
        resumedRevived += revivesUsed >= 1;
        sm()->replaceScene("HomeLayer");
        advance(1.5);
    }
    std::printf("kills during a game: %d of %d; resumed and saved back unchanged: %d, of them revived: %d\n",
                withGame, round, resumed, resumedRevived);
    EXPECT_GE(withGame, 8) << "too few kills landed in a game to mean anything";
    EXPECT_GE(resumed, 5);
    EXPECT_GE(resumedRevived, 2) << "too few kills landed after a revive";

    // And the real app plays the last saved game on to its end.
    EXPECT_TRUE(playToTheEnd(base));
    if (!HasFailure())
        test::removeTree(dir);
}

TEST(AutoplayRun, SameSeedPlaysTheSameGame) {
    std::vector<std::string> lines;
    for (const char* seed : {"7", "7", "8"}) {
        kit::TempDir dir("corvanta-seed");
        const kit::RunResult r = kit::run(kit::appBinary(),
                                          {"--headless", "--autoplay", "--seed", seed, "--data-dir",
                                           dir.path(), "--assets", kit::builtAssetsDir()},
                                          appOptions());
        ASSERT_TRUE(r.exitedWith(0)) << r.describe();
        lines.push_back(r.out.substr(0, r.out.find('\n')));
        EXPECT_EQ(lines.back().rfind("autoplay: final score ", 0), 0u) << r.out;
    }
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_NE(lines[0], lines[2]) << "another seed deals other pieces";
}

TEST(SavedTextCheck, TellsWellFormedFromDamaged) {
    std::string board;
    for (int i = 0; i < 100; ++i) board += std::string(i ? "," : "") + (i == 5 ? "4&1" : "0&0");
    const std::string good = "120;" + board + ";3&2&'1'0,-1&-1,0&5&'0,;0;1&4";
    EXPECT_EQ(checkSavedText(""), "");
    EXPECT_EQ(checkSavedText(good), "");
    EXPECT_NE(checkSavedText("120;" + board + ";3&2&'1'0,-1&-1,;0;1&4"), "");  // two slots
    EXPECT_NE(checkSavedText("120;" + board.substr(4) + ";-1&-1,-1&-1,-1&-1,;0;1&4"), "");
    EXPECT_NE(checkSavedText("-5;" + board + ";-1&-1,-1&-1,-1&-1,;0;1&4"), "");
    EXPECT_NE(checkSavedText("120;" + board + ";-1&-1,-1&-1,-1&-1,;0"), "");
}

}  // namespace
