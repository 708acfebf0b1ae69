// The leaderboard flow over the fake registry: which board a score goes to and which board opens,
// the button offline and online, and the connected callback outliving the screen that set it.

#include <cctype>
#include <climits>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "platform/GameCenterPlatform.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RankBoard.h"
#include "ui/Base/BasicLayer.h"

namespace {

using eng::JniValue;

const char kGs[] = "org/tarnix/cpp/GameServiceLibrary";
const std::string S = "Ljava/lang/String;";

// Scripts the game service by hand: the stubs read the two fields below at call time, so a test
// can change the service's state midway, and the call record shows what the game asked for.
class RankBoardTest : public test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        registry().define(kGs, "isConnected", "()Z",
                          [this](const std::vector<JniValue>&) { return JniValue::ofBool(connected); });
        // Asking for a sign-in is only recorded here. No report follows by itself, so a test sends
        // it with connectedReport() when it wants one.
        registry().define(kGs, "connectForcely", "()V",
                          [](const std::vector<JniValue>&) { return JniValue(); });
        registry().define(kGs, "submitScore", "(" + S + "I)V",
                          [](const std::vector<JniValue>&) { return JniValue(); });
        registry().define(kGs, "showLeaderboard", "(" + S + ")V",
                          [](const std::vector<JniValue>&) { return JniValue(); });
        registry().define(kGs, "getLeaderboardRank", "(" + S + ")" + S,
                          [this](const std::vector<JniValue>&) { return JniValue::ofString(entry); });
    }
    // Board and score pairs in call order. Comparing the whole list therefore also catches a
    // second, unwanted submission.
    std::vector<std::pair<std::string, int>> submitted() {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& c : registry().callsTo("submitScore")) out.emplace_back(c.args[0].s, c.args[1].i);
        return out;
    }
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const auto& c : registry().callsTo("showLeaderboard")) out.push_back(c.args[0].s);
        return out;
    }
    // A report is only handed to the main thread; the drain runs its handler before this returns,
    // so the expectations that follow see the result.
    void connectedReport() {
        CPlatformCallbacks::report(CPlatformCallbacks::Report::GameServiceConnected);
        director()->drainMainThreadTasks();
    }

    bool connected = true;
    std::string entry;
};

const std::string kHigh = RankBoard::kDefaultHighBoard;
const std::string kRegular = RankBoard::kDefaultRegularBoard;

// The two boards are chosen apart: submittedTo follows the best score alone, while opened is the
// high board if either the best score or the number read from the entry is above 500,000.
struct ChoiceCase {
    const char* what;
    int best;
    std::string entry;
    std::string submittedTo;
    std::string opened;
};
// Google Test finds this by argument-dependent lookup and prints the case's description in a
// failure.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.what;
}

class RankBoardChoiceTest : public RankBoardTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(RankBoardChoiceTest, TheButtonSubmitsTheBestScoreAndOpensTheChosenBoard) {
    const ChoiceCase& c = GetParam();
    GameData::getInstance()->setBestScoreNum(c.best);
    entry = c.entry;
    RankBoard::onRankButton();
    EXPECT_EQ(submitted(), (std::vector<std::pair<std::string, int>>{{c.submittedTo, c.best}}));
    EXPECT_EQ(shown(), std::vector<std::string>{c.opened});
    ASSERT_EQ(registry().callsTo("getLeaderboardRank").size(), 1u);
    // The entry is asked for once and on the high board, even in the cases where the regular board
    // is then opened.
    EXPECT_EQ(registry().callsTo("getLeaderboardRank")[0].args[0].s, kHigh)
        << "the entry is read on the high board";
    EXPECT_TRUE(logged("showRankBoard strBest = " + c.entry));
    // Already connected, so the button must not start a sign-in.
    EXPECT_TRUE(registry().callsTo("connectForcely").empty());
}

// 41 nines, far beyond a long long. The reader clamps this to LLONG_MAX instead of failing, so as
// an entry it still opens the high board.
const std::string kOverlong = "9" + std::string(40, '9');

// The limit itself belongs to the regular board: 500,000 stays there and 500,001 goes high. Text
// after the digits is ignored, so "700000 pts" counts as 700,000, but a leading blank or a word
// makes the entry count for nothing.
INSTANTIATE_TEST_SUITE_P(
    Choices, RankBoardChoiceTest,
    ::testing::Values(
        ChoiceCase{"exactly 500,000, no entry", 500000, "", kRegular, kRegular},
        ChoiceCase{"exactly 500,000, entry 500,000", 500000, "500000", kRegular, kRegular},
        ChoiceCase{"1,000 with a high entry of 500,001", 1000, "500001", kRegular, kHigh},
        ChoiceCase{"600,000 with an empty entry", 600000, "", kHigh, kHigh},
        ChoiceCase{"600,000 with an entry of 7", 600000, "7", kHigh, kHigh},
        ChoiceCase{"400,000 with a text entry", 400000, "rank #1", kRegular, kRegular},
        ChoiceCase{"400,000 with an entry of digits then text", 400000, "700000 pts", kRegular, kHigh},
        ChoiceCase{"400,000 with an overlong entry", 400000, kOverlong, kRegular, kHigh},
        ChoiceCase{"400,000 with a negative entry", 400000, "-900000", kRegular, kRegular},
        ChoiceCase{"400,000 with a blank before the digits", 400000, " 900000", kRegular, kRegular}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) {
        // Test names may hold only letters, digits and underscores, so "exactly 500,000, no entry"
        // becomes "exactly_500_000__no_entry". Two descriptions that differ only in punctuation
        // would collide, and names must be unique.
        std::string name;
        for (const char* p = param.param.what; *p; ++p)
            name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
        return name;
    });

TEST(RankBoardNumber, TheLeadingNumberIsReadUpToTheFirstOtherCharacter) {
    struct Case {
        std::string text;
        bool found;
        long long value;
    };
    // One sign is allowed, but it needs a digit after it. A grouping comma ends the number, so
    // "1,234" reads as 1, and non-ASCII bytes do not count as digits.
    const Case cases[] = {
        {"", false, 0},   {"abc", false, 0},          {"+", false, 0},
        {"12", true, 12}, {"+12x", true, 12},         {"-3", true, -3},
        {"007", true, 7}, {"1,234", true, 1},         {kOverlong, true, LLONG_MAX},
        {" 5", false, 0}, {"\xEF\xBC\x95", false, 0},
    };
    for (const Case& c : cases) {
        long long v = 0;
        EXPECT_EQ(RankBoard::readLeadingNumber(c.text, v), c.found) << c.text;
        // The value is compared only after a successful read; what a failed one leaves in v is not
        // part of the contract.
        if (c.found) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(RankBoardTest, BoardIdentifiersComeFromRemoteConfigurationWithDefaults) {
    standIn();  // remote values from the stand-in's settings
    EXPECT_EQ(RankBoard::highBoardId(), kHigh);
    EXPECT_EQ(RankBoard::regularBoardId(), kRegular);
    // The identifiers are looked up on each use, so a changed setting applies to the next call
    // without a restart.
    standIn().set(RankBoard::kHighBoardKey, "cfg.high");
    standIn().set(RankBoard::kRegularBoardKey, "cfg.regular");
    EXPECT_EQ(RankBoard::boardForScore(500001), "cfg.high");
    EXPECT_EQ(RankBoard::boardForScore(500000), "cfg.regular");
}

TEST_F(RankBoardTest, NothingIsSubmittedOrShownWhileNotConnected) {
    connected = false;
    // Both functions are called directly, without the button, so each has to check the connection
    // itself. The entry is not even read while offline.
    RankBoard::submitScore(900000);
    RankBoard::showRankBoard();
    EXPECT_TRUE(submitted().empty());
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(registry().callsTo("getLeaderboardRank").empty());
}

TEST_F(RankBoardTest, PressedTwiceOfflineOneConnectedReportSubmitsAndOpensOnce) {
    connected = false;
    GameData::getInstance()->setBestScoreNum(1200);
    RankBoard::onRankButton();
    RankBoard::onRankButton();
    // Each press asks for a sign-in, but there is a single callback slot: the second press
    // replaces the first callback, so the one report below submits once.
    EXPECT_EQ(registry().callsTo("connectForcely").size(), 2u);
    EXPECT_TRUE(submitted().empty());
    // The best score is read when the callback runs, not when the button was pressed.
    GameData::getInstance()->setBestScoreNum(3400);
    connected = true;
    connectedReport();
    EXPECT_EQ(submitted(), (std::vector<std::pair<std::string, int>>{{kRegular, 3400}}));
    EXPECT_EQ(shown(), std::vector<std::string>{kRegular});
    // The callback stays: a later sign-in report does it again.
    connectedReport();
    EXPECT_EQ(shown().size(), 2u);
    // A leaving screen's clear empties the slot.
    GameCenterPlatform::clearConnectedCallback();
    connectedReport();
    EXPECT_EQ(shown().size(), 2u);
}

TEST_F(RankBoardTest, SubmittingWithTheServiceClassMissingRaisesNoAlert) {
    // With the class gone, calls to it fail to find their target. The player must not see that as
    // an alert, whichever way the score is sent.
    registry().removeClass(kGs);
    GameData::getInstance()->setBestScoreNum(700000);
    RankBoard::onRankButton();
    RankBoard::submitScore(700000);
    // Goes straight to the platform object, past RankBoard's own choice of board.
    GameCenterPlatform::getInstance()->submitScore(kHigh, 700000);
    RankBoard::showRankBoard();
    EXPECT_TRUE(alerts().empty());
}

// A screen with a leaderboard button, as the home and game-over screens have.
class RankScreen : public BasicLayer {
public:
    // The autorelease pool holds a reference too, so the screen outlives its last RefPtr until the
    // pool is drained.
    static RankScreen* create() { return eng::makeAutoreleased<RankScreen>(); }
    void onBtnClicked(eng::Ref*) override { RankBoard::onRankButton(); }
    int marker = 42;
};

TEST_F(RankBoardTest, AConnectedReportAfterTheAskingScreenHasGoneTouchesNothingOfIt) {
    connected = false;
    GameData::getInstance()->setBestScoreNum(650000);
    {
        // The press leaves a callback behind, and the screen goes without clearing it. The
        // callback must therefore hold nothing of the screen, or the later report would reach
        // freed memory.
        eng::RefPtr<RankScreen> screen(RankScreen::create());
        scene()->addChild(screen.get());
        screen->onBtnClicked(nullptr);
        screen->removeFromParentAndCleanup(true);
    }
    // The screen is destroyed now (the sanitised suite would see any use of it).
    eng::AutoreleasePool::get().drain();
    connected = true;
    connectedReport();
    // The score still arrives, on the high board because 650,000 is above the limit: the callback
    // takes it from the game data, not from the screen.
    EXPECT_EQ(submitted(), (std::vector<std::pair<std::string, int>>{{kHigh, 650000}}));
    EXPECT_EQ(shown(), std::vector<std::string>{kHigh});
}

}  // namespace
