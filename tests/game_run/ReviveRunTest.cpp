// The revive offer in the real binary: the bot plays a whole game that takes both revives and ends
// on the result screen, and scripted players take, decline or lose the offer of a saved game's last
// move; the stand-in's log and the store show what each way left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

std::string storeValue(const std::string& dump, const std::string& key) {
    const std::string line = "\n" + key + "\t";
    const size_t at = ("\n" + dump).find(line);
    if (at == std::string::npos)
        return "";
    const size_t from = dump.find('\t', dump.find('\t', at) + 1) + 1;
    return dump.substr(from, dump.find('\n', from) - from);
}

int count(const std::string& text, const std::string& line) {
    const std::string all = "\n" + text;
    int n = 0;
    for (size_t at = 0; (at = all.find("\n" + line + "\n", at)) != std::string::npos; ++at) ++n;
    return n;
}

// Lines of the event trace ("time<TAB>name<TAB>payload") with that name.
int events(const std::string& trace, const std::string& name) {
    int n = 0;
    size_t at = 0;
    while ((at = trace.find("\t" + name + "\t", at)) != std::string::npos) {
        ++n;
        ++at;
    }
    return n;
}

class ReviveRun : public testing::Test {
protected:
    void SetUp() override { data = dir.path() + "/data"; }
    std::string dump() {
        const kit::RunResult d = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"});
        EXPECT_TRUE(d.exitedWith(0)) << d.describe();
        return d.out;
    }
    std::string analytics() { return kit::readFile(data + "/analytics.log"); }

    const kit::TempDir dir{"corvanta-revive"};
    std::string data;
};

TEST_F(ReviveRun, TheBotTakesBothRevivesAndTheGameEndsOnTheResultScreen) {
    const std::string trace = dir.path() + "/events.txt";
    const kit::RunResult run = kit::run(
        kit::appBinary(), {"--headless", "--autoplay", "--seed", "7", "--ads", "instant", "--data-dir", data,
                           "--events", trace, "--set-store", "toturialGuided=bool:true"});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    const std::string summary = run.out.substr(0, run.out.find('\n'));
    int score = -1, moves = -1;
    ASSERT_EQ(std::sscanf(summary.c_str(), "autoplay: final score %d after %d moves", &score, &moves), 2)
        << run.out;
    EXPECT_NE(summary.find(", 2 revives"), std::string::npos) << summary;
    const std::string events_ = kit::readFile(trace);
    EXPECT_EQ(events(events_, "revive"), 2) << "one revive per watched video";
    EXPECT_EQ(events(events_, "over"), 3);
    const std::string log = analytics();
    for (const char* times : {"0", "1"}) {
        EXPECT_EQ(
            count(log, std::string("doEventVauleInt\tclassic_relive_show\tgame_relive_times\t") + times), 1);
        EXPECT_EQ(
            count(log, std::string("doEventVauleInt\tclassic_relive_success\tgame_relive_times\t") + times),
            1);
    }
    EXPECT_EQ(count(log, "showRewardedAd\tfalse"), 2) << log;
    // The game's end names its two revives: games played, score, duration, revives, ...
    const std::string over = "false,types_v1\t0," + std::to_string(score) + ",";
    const size_t at = log.find(over);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string ints = log.substr(at + over.size(), log.find('\n', at) - at - over.size());
    EXPECT_EQ(ints.substr(ints.find(',') + 1, 2), "2,") << ints;
    // The result screen counted the game; the save is gone and the store's count starts over.
    const std::string store = dump();
    EXPECT_EQ(storeValue(store, "playTimes"), "1") << store;
    EXPECT_EQ(storeValue(store, "bestScoreNum"), std::to_string(score)) << store;
    EXPECT_EQ(storeValue(store, "gameInfo"), "") << store;
    EXPECT_EQ(storeValue(store, "use_revive_times"), "0") << store;
    std::printf("revived twice (seed 7, --ads instant): %s\n", summary.c_str());
}

// Every third square of the board is empty and no two empty squares touch: once the single square
// of slot 0 has gone into the corner, the 3 x 3 block of slot 1 fits nowhere.
std::string lastMoveGame() {
    std::string board;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            board += std::string(r + c ? "," : "") + ((r + c) % 3 == 0 ? "0&0" : "3&0");
    return "50;" + board + ";0&2&'0,17&3&'0,-1&-1,;0;0&0";
}

struct OfferRun {
    const char* name;
    const char* ads;
    const char* choice;  // script lines once the offer is up
    bool revived;
};

void PrintTo(const OfferRun& c, std::ostream* os) {
    *os << c.name;
}

class ReviveOfferRun : public ReviveRun, public testing::WithParamInterface<OfferRun> {};

TEST_P(ReviveOfferRun, TheOfferEndsAsThePlayerAndTheVideoSay) {
    const OfferRun& c = GetParam();
    ASSERT_TRUE(kit::writeFile(dir.path() + "/script.txt", std::string("expect-node btn_play 10\n"
                                                                       "press btn_play\n"
                                                                       "expect-event refresh_cell 10\n"
                                                                       "place 0 0 0\n"
                                                                       "expect-event over 5\n"
                                                                       "expect-node dialog_revive 5\n"
                                                                       "expect-node btn_revive 1\n"
                                                                       "wait 0.5\n") +
                                                               c.choice + "quit\n"));
    const kit::RunResult run = kit::run(
        kit::appBinary(), {"--headless", "--seed", "2", "--clock", "1766448000", "--ads", c.ads, "--data-dir",
                           data, "--script", dir.path() + "/script.txt", "--set-store",
                           "gameInfo=text:" + lastMoveGame(), "--set-store", "toturialGuided=bool:true"});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    const std::string store = dump();
    const std::string saved = storeValue(store, "gameInfo");
    if (c.revived) {
        // The same game, saved again without its mark and with room cleared: 67 squares less 45.
        ASSERT_EQ(saved.substr(0, 3), "60;") << saved;
        EXPECT_EQ(saved.substr(saved.size() - 6), ";0;0&0") << saved;
        const std::string board = saved.substr(3, saved.find(';', 3) - 3);
        int squares = 0;
        for (size_t from = 0;;) {
            const size_t to = board.find(',', from);
            squares += board.compare(from, 2, "0&") != 0;
            if (to == std::string::npos)
                break;
            from = to + 1;
        }
        EXPECT_EQ(squares, 67 - 45) << saved;
        EXPECT_EQ(storeValue(store, "use_revive_times"), "1") << store;
        EXPECT_EQ(storeValue(store, "playTimes"), "") << "no result screen";
    } else {
        EXPECT_EQ(saved, "") << store;
        EXPECT_EQ(storeValue(store, "use_revive_times"), "0") << store;
        EXPECT_EQ(storeValue(store, "playTimes"), "1") << "the result screen counted the game";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReviveOfferRun,
    testing::Values(OfferRun{"Watched", "instant", "press btn_revive\nexpect-event revive 5\nwait 1\n", true},
                    OfferRun{"Cancelled", "fail", "press btn_revive\nexpect-node dialog_over 5\n", false},
                    OfferRun{"Declined", "instant",
                             // The interstitial first: it closes in the platform's own time.
                             "wait 3.0\npress btn_revive_close\nexpect-node dialog_over 600\n", false}),
    [](const testing::TestParamInfo<OfferRun>& i) { return std::string(i.param.name); });

}  // namespace
