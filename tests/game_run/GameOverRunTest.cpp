// A classic game played to its end in the real binary: the result screen, "Play again", and the
// rating prompt that the third game with a best of 5,000 opens.
#include <gtest/gtest.h>

#include <string>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

// Every third square of the board is empty and no two empty squares touch, so after the single
// square of slot 0 has gone into the corner the 3 x 3 block of slot 1 fits nowhere: game over.
std::string lastMoveGame() {
    // The board is written row by row, so square (r, c) is entry r * 10 + c. Row 0 is empty at
    // columns 0, 3, 6 and 9, and column 0 at the same rows; filling the corner leaves three gaps
    // in each, so the move clears no line that could make room for slot 1.
    std::string board;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            board += std::string(r + c ? "," : "") + ((r + c) % 3 == 0 ? "0&0" : "3&0");
    // The leading 50 is the score the game resumes with; the single square adds 10, hence the 60
    // expected below. The third slot, -1&-1, holds no piece.
    return "50;" + board + ";0&2&'0,17&3&'0,-1&-1,;0;0&0";
}

// Reads one value from a dump whose lines are key, type and value with tabs between. A missing key
// and an empty value both give "".
std::string storeValue(const std::string& dump, const std::string& key) {
    const std::string line = "\n" + key + "\t";
    // The line break before both strings ties the match to the start of a line, the first
    // included. It also shifts the text by one, so `at` is the index of the key's first letter in
    // `dump` itself.
    const size_t at = ("\n" + dump).find(line);
    if (at == std::string::npos)
        return "";
    const size_t from = dump.find('\t', dump.find('\t', at) + 1) + 1;
    return dump.substr(from, dump.find('\n', from) - from);
}

// Every test gets a fresh directory and store. Within a test the game run, dump() and analytics()
// share `data`, so the last two must come after the run they check.
class GameOverRun : public testing::Test {
protected:
    void SetUp() override {
        data = dir.path() + "/data";
        // No interstitial between the game and its result.
        ASSERT_TRUE(kit::writeFile(data + "/platform.properties", "standin.ads_filled=false\n"));
    }
    // `script` must end in a line break because "quit" is joined straight on to it. The exit code
    // is left for the caller to check.
    kit::RunResult play(const std::string& script, std::vector<std::string> store) {
        // EXPECT because the fatal ASSERT form returns without a value, which a method with a
        // result can't do.
        EXPECT_TRUE(kit::writeFile(dir.path() + "/script.txt",
                                   "expect-node btn_play 10\n"
                                   "press btn_play\n"
                                   "expect-event refresh_cell 10\n"
                                   "place 0 0 0\n"
                                   "expect-event over 5\n"
                                   "expect-node dialog_over 10\n" +
                                       script + "quit\n"));
        std::vector<std::string> args = {"--headless",
                                         "--seed",
                                         "2",
                                         "--clock",
                                         "1766448000",
                                         "--data-dir",
                                         data,
                                         "--script",
                                         dir.path() + "/script.txt",
                                         "--set-store",
                                         "gameInfo=text:" + lastMoveGame(),
                                         "--set-store",
                                         "toturialGuided=bool:true"};
        for (const std::string& s : store) {
            args.push_back("--set-store");
            args.push_back(s);
        }
        return kit::run(kit::appBinary(), args);
    }
    std::string dump() {
        const kit::RunResult d = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"});
        EXPECT_TRUE(d.exitedWith(0)) << d.describe();
        return d.out;
    }
    std::string analytics() { return kit::readFile(data + "/analytics.log"); }

    const kit::TempDir dir{"corvanta-game-over"};
    std::string data;
};

TEST_F(GameOverRun, TheResultScreenCountsTheGameAndPlayAgainStartsANewOne) {
    const kit::RunResult run = play(
        "expect-node btn_play_again 5\n"
        "press btn_play_again\n"
        "expect-node GameLayer 5\n"
        "wait 0.5\n",
        {});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    const std::string store = dump();
    EXPECT_EQ(storeValue(store, "playTimes"), "1") << store;
    EXPECT_EQ(storeValue(store, "bestScoreNum"), "60") << store;
    EXPECT_EQ(storeValue(store, "show_rate_play_times"), "") << "the first game asks for no rating";
    EXPECT_NE(analytics().find("onPageEnd\tNewGameOverLayer\n"), std::string::npos) << analytics();
}

TEST_F(GameOverRun, TheThirdGameWithABestOfFiveThousandOpensTheRatingPrompt) {
    const std::string shot = dir.path() + "/rate.png";
    // The stored count of 2 becomes 3 with this game, and its 60 points leave the best at 5,000.
    // Stars are numbered from 0, so rate_star_4 is the fifth and is logged as 5 below.
    const kit::RunResult run = play(
        "expect-node dialog_rate 3\n"
        "expect-node rate_star_4 1\n"
        "wait 0.4\n"
        "screenshot " +
            shot +
            "\n"
            "press rate_star_4\n"
            "press btn_rate\n"
            "wait 0.5\n",
        {"playTimes=int:2", "bestScoreNum=int:5000"});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    const std::string store = dump();
    EXPECT_EQ(storeValue(store, "playTimes"), "3") << store;
    EXPECT_EQ(storeValue(store, "show_rate_play_times"), "3") << store;
    EXPECT_EQ(storeValue(store, "rate_done"), "true") << store;
    EXPECT_EQ(storeValue(store, "is_first_rate"), "false") << store;
    // One prompt today (the day of the year in the machine's own time zone).
    const std::string today = storeValue(store, "rate_times_today");
    // Only the year is compared, since the day after it depends on the time zone; the count after
    // the semicolon is checked next.
    EXPECT_EQ(today.substr(0, 5), "2025-") << store;
    EXPECT_EQ(today.substr(today.size() - 2), ";1") << store;
    EXPECT_NE(analytics().find("doEventVauleByStrings\trate_star\tstars\t\t5\t\n"), std::string::npos);
    EXPECT_NE(analytics().find("doRate\tfalse\n"), std::string::npos) << analytics();
    // Without a GL context there may be no picture, so the file is required only when the log
    // doesn't report that.
    if (run.err.find("no GL context") == std::string::npos) {
        EXPECT_TRUE(kit::fileExists(shot));
    }
}

TEST_F(GameOverRun, ElevenGamesAndTheRateSwitchAskForTheReviewAtLaunch) {
    // No script and no play(): the run stays on its own for three seconds, enough for the launch
    // request. That request is logged as doRate true, while the one from the prompt is logged as
    // false.
    const kit::RunResult run =
        kit::run(kit::appBinary(), {"--headless", "--seconds", "3", "--data-dir", data, "--set-store",
                                    "playTimes=int:11", "--set-store", "toturialGuided=bool:true"});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    EXPECT_EQ(storeValue(dump(), "rate_done"), "true");
    EXPECT_NE(analytics().find("doRate\ttrue\n"), std::string::npos) << analytics();
    EXPECT_EQ(storeValue(dump(), "rate_times_today"), "") << "no prompt at launch";
}

TEST_F(GameOverRun, TheBotDeclinesARatingPromptAndPlaysOn) {
    // The first game is the third played, with a best above 5,000: the prompt covers its result.
    const kit::RunResult run =
        kit::run(kit::appBinary(), {"--headless", "--autoplay-games", "2", "--seed", "5", "--data-dir", data,
                                    "--set-store", "playTimes=int:2", "--set-store", "bestScoreNum=int:9000",
                                    "--set-store", "toturialGuided=bool:true"});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    // Reaching game 2 shows that the prompt over the first result did not stop the bot; the count
    // then goes from 2 to 4.
    EXPECT_NE(run.out.find("autoplay: game 2:"), std::string::npos) << run.out;
    EXPECT_NE(analytics().find("doEventByName\trate_ignore\n"), std::string::npos) << analytics();
    EXPECT_EQ(storeValue(dump(), "playTimes"), "4");
}

}  // namespace
