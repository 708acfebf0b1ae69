// The game-service facade over the fake registry: every call's Java method, signature and
// arguments, what a missing class answers (and that nothing ever alerts), and how the five reports
// reach their callback slots on the main thread.

#include <functional>
#include <thread>

#include "app/ProcessState.h"
#include "challenge/DailyChallengeMgr.h"
#include "platform/GameCenterPlatform.h"
#include "platform/PlatformTestSupport.h"

namespace {

using eng::JniValue;
using R = CPlatformCallbacks::Report;
using T = CPlatformCallbacks::TextReport;

// The defines below and the classPath check in the first test share this path. A define under any
// other path would leave the facade's calls unanswered.
const char kGs[] = "org/tarnix/cpp/GameServiceLibrary";

// One row of the call table: what must arrive at the registry, and the facade call that causes it.
// The closure takes the facade as a parameter instead of capturing it, because the table is static
// and outlives the facade of a single test.
struct CallCase {
    const char* method;
    const char* signature;
    std::vector<JniValue> args;
    std::function<void(GameCenterPlatform*)> call;
};

class GameCenterPlatformTest : public test::PlatformTest {
protected:
    // Fetches the singleton on each use and builds it if there is none. Tests that destroy the
    // facade therefore check with peekInstance() afterwards, since gc() would make a new one.
    GameCenterPlatform* gc() { return GameCenterPlatform::getInstance(); }
    // Defines every method of the class, each answering `answer` of its kind.
    void defineAll(bool connected, const std::string& text) {
        // The JNI descriptor of a string. "(" + S + ")" + S becomes
        // "(Ljava/lang/String;)Ljava/lang/String;", the same text the call table expects.
        const std::string S = "Ljava/lang/String;";
        // The flag is captured by value because the handlers stay in the registry after this
        // method has returned. Both questions get the same answer.
        for (const char* m : {"isGooglePlayServicesAvailable", "isConnected"})
            registry().define(kGs, m, "()Z", [connected](const std::vector<JniValue>&) {
                return JniValue::ofBool(connected);
            });
        for (const char* m : {"reConnectGameService", "connectForcely", "getAchievementInfos",
                              "getWebsiteDatetime", "showAchievement"})
            registry().define(kGs, m, "()V", [](const std::vector<JniValue>&) { return JniValue(); });
        registry().define(kGs, "submitScore", "(" + S + "I)V",
                          [](const std::vector<JniValue>&) { return JniValue(); });
        for (const char* m : {"showLeaderboard", "unlockAchievement"})
            registry().define(kGs, m, "(" + S + ")V",
                              [](const std::vector<JniValue>&) { return JniValue(); });
        for (const char* m : {"getLeaderboardRank", "getTopScore"})
            registry().define(kGs, m, "(" + S + ")" + S,
                              [text](const std::vector<JniValue>&) { return JniValue::ofString(text); });
    }
    // Built on first use and then shared by the tests that walk it. Facade and Java names differ
    // in places: getRank reaches getLeaderboardRank, showAchievements reaches showAchievement, and
    // getNetworkTime reaches getWebsiteDatetime. The score of -7 shows that a negative value
    // crosses unchanged, and the nullptr callbacks show that a request goes out even when nobody
    // waits for its answer.
    const std::vector<CallCase>& cases() {
        static const std::vector<CallCase> kCases = {
            {"isConnected", "()Z", {}, [](GameCenterPlatform* g) { g->isConnected(); }},
            {"connectForcely", "()V", {}, [](GameCenterPlatform* g) { g->connectForcely(); }},
            {"submitScore",
             "(Ljava/lang/String;I)V",
             {JniValue::ofString("board.a"), JniValue::ofInt(-7)},
             [](GameCenterPlatform* g) { g->submitScore("board.a", -7); }},
            {"showLeaderboard",
             "(Ljava/lang/String;)V",
             {JniValue::ofString("board.b")},
             [](GameCenterPlatform* g) { g->showLeaderboard("board.b"); }},
            {"getLeaderboardRank",
             "(Ljava/lang/String;)Ljava/lang/String;",
             {JniValue::ofString("board.c")},
             [](GameCenterPlatform* g) { g->getRank("board.c"); }},
            {"unlockAchievement",
             "(Ljava/lang/String;)V",
             {JniValue::ofString("cup.1")},
             [](GameCenterPlatform* g) { g->unlockAchievement("cup.1"); }},
            {"showAchievement", "()V", {}, [](GameCenterPlatform* g) { g->showAchievements(); }},
            {"getAchievementInfos",
             "()V",
             {},
             [](GameCenterPlatform* g) { g->getAchievementInfos(nullptr); }},
            {"getWebsiteDatetime", "()V", {}, [](GameCenterPlatform* g) { g->getNetworkTime(nullptr); }},
            {"isGooglePlayServicesAvailable",
             "()Z",
             {},
             [](GameCenterPlatform* g) { g->isGooglePlayServicesAvailable(); }},
            {"reConnectGameService", "()V", {}, [](GameCenterPlatform* g) { g->reConnectGameService(); }},
            {"getTopScore",
             "(Ljava/lang/String;)Ljava/lang/String;",
             {JniValue::ofString("board.d")},
             [](GameCenterPlatform* g) { g->getTopScore("board.d"); }},
        };
        return kCases;
    }
};

TEST_F(GameCenterPlatformTest, EveryCallReachesItsJavaMethodWithItsArguments) {
    defineAll(true, "12");
    for (const CallCase& c : cases()) {
        // Drops the recorded calls but keeps the definitions. Without it the second row would find
        // two calls and fail the count.
        registry().clearCalls();
        c.call(gc());
        const auto calls = registry().calls();
        // Exactly one call also proves that the facade asks nothing first, such as isConnected
        // before showLeaderboard. It has to be an ASSERT because calls[0] is read next.
        ASSERT_EQ(calls.size(), 1u) << c.method;
        EXPECT_EQ(calls[0].classPath, kGs) << c.method;
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].signature, c.signature) << c.method;
        // Guards the loop below, which indexes both lists by the expected size.
        ASSERT_EQ(calls[0].args.size(), c.args.size()) << c.method;
        for (size_t i = 0; i < c.args.size(); ++i)
            EXPECT_TRUE(calls[0].args[i] == c.args[i]) << c.method << " " << i;
    }
    // The table's closures throw their answers away, so the returned values are checked here. "12"
    // is the text given to defineAll().
    EXPECT_TRUE(gc()->isConnected());
    EXPECT_EQ(gc()->getRank("x"), "12");
    EXPECT_EQ(gc()->getTopScore("x"), "12");
    EXPECT_EQ(gc()->getClassPath(), kGs);
}

TEST_F(GameCenterPlatformTest, AMissingClassAnswersDefaultsAndNeverAlerts) {
    // Nothing has been defined in this test, so each row runs against a class the registry does
    // not know.
    for (const CallCase& c : cases()) c.call(gc());
    EXPECT_FALSE(gc()->isConnected());
    EXPECT_FALSE(gc()->isGooglePlayServicesAvailable());
    EXPECT_EQ(gc()->getRank("b"), "");
    EXPECT_EQ(gc()->getTopScore("b"), "");
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(alerts().empty()) << alerts().front().first;
    // A call that finds no method is not recorded, hence zero after all these attempts.
    EXPECT_EQ(registry().totalCalls(), 0u);
}

TEST_F(GameCenterPlatformTest, AMethodMissingFromAPresentClassAnswersItsDefaultWithoutAlert) {
    // The class is there, but not the score method: the one helper signature that alerts elsewhere.
    registry().define(kGs, "isConnected", "()Z",
                      [](const std::vector<JniValue>&) { return JniValue::ofBool(true); });
    gc()->submitScore("board", 600000);
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(registry().callsTo("submitScore").empty());
}

TEST_F(GameCenterPlatformTest, ReportsFromAnotherThreadRunTheirSlotsOnTheMainThreadAndTheSlotsStay) {
    defineAll(false, "");
    // The test's own thread plays the main thread: it is the one that drains the tasks further
    // down.
    const std::thread::id mainThread = std::this_thread::get_id();
    int finished = 0, unfinished = 0, connected = 0;
    std::vector<std::string> cups, times;
    bool allOnMain = true;
    // The flag is and-ed, so a single callback on the wrong thread leaves it false for good.
    const auto onMain = [&] { allOnMain = allOnMain && std::this_thread::get_id() == mainThread; };
    // The comma runs the thread check before counting. These closures refer to locals of this
    // test, so the reports have to be drained before it returns.
    gc()->setFinishedCallback([&] { onMain(), ++finished; });
    gc()->setUnFinishedCallback([&] { onMain(), ++unfinished; });
    gc()->setConnectedCallback([&] { onMain(), ++connected; });
    gc()->getAchievementInfos([&](const std::string& t) { onMain(), cups.push_back(t); });
    gc()->getNetworkTime([&](const std::string& t) { onMain(), times.push_back(t); });
    // The line is logged by the request itself; no answer has been reported yet.
    EXPECT_TRUE(logged("GameCenterPlatform::getNetworkTime"));

    std::thread platform([] {
        for (int round = 0; round < 2; ++round) {
            CPlatformCallbacks::report(R::GameServiceFinish);
            CPlatformCallbacks::report(R::GameServiceUnFinished);
            CPlatformCallbacks::report(R::GameServiceConnected);
            // The literal is split because 'b' is a hex digit: written in one piece, \x83b would
            // be read as a single escape. The expected lists below are split for the same reason.
            CPlatformCallbacks::report(T::AchievementInfos,
                                       "a\xE2\x94\x83"
                                       "b");
            CPlatformCallbacks::report(T::UpdateNetworkTime, "2026-12-24 10:00:00");
        }
    });
    // After the join all ten reports have been handed over, so the zero checked next cannot come
    // from a thread that has not run yet.
    platform.join();
    EXPECT_EQ(connected, 0) << "nothing runs before the main thread takes the work";
    director()->drainMainThreadTasks();
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(unfinished, 2);
    EXPECT_EQ(connected, 2) << "a callback stays in its slot after it ran";
    EXPECT_EQ(cups, (std::vector<std::string>{"a\xE2\x94\x83"
                                              "b",
                                              "a\xE2\x94\x83"
                                              "b"}));
    EXPECT_EQ(times, (std::vector<std::string>{"2026-12-24 10:00:00", "2026-12-24 10:00:00"}));
}

TEST_F(GameCenterPlatformTest, TwoNetworkTimeRequestsBeforeAnyAnswerLeaveOnlyTheSecondCallback) {
    defineAll(true, "");
    std::vector<std::string> first, second;
    gc()->getNetworkTime([&](const std::string& t) { first.push_back(t); });
    gc()->getNetworkTime([&](const std::string& t) { second.push_back(t); });
    // Replacing the callback does not cancel or merge the requests: both go out to Java.
    EXPECT_EQ(registry().callsTo("getWebsiteDatetime").size(), 2u);
    CPlatformCallbacks::report(T::UpdateNetworkTime, "one");
    CPlatformCallbacks::report(T::UpdateNetworkTime, "two");
    director()->drainMainThreadTasks();
    // Answers are not paired with requests. Each one goes to whatever the slot holds when it is
    // drained, so the second callback gets "one" as well as "two".
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"one", "two"}));
}

TEST_F(GameCenterPlatformTest, ReportsWithEmptySlotsDoNothing) {
    defineAll(true, "");
    // Builds the facade so that the reports meet one whose slots are empty, which is a different
    // case from having no facade at all.
    gc();
    for (R r : {R::GameServiceFinish, R::GameServiceUnFinished, R::GameServiceConnected})
        CPlatformCallbacks::report(r);
    CPlatformCallbacks::report(T::AchievementInfos, "x");
    CPlatformCallbacks::report(T::UpdateNetworkTime, "y");
    director()->drainMainThreadTasks();
    EXPECT_FALSE(gc()->hasConnectedCallback());
    EXPECT_FALSE(gc()->hasAchievementInfosCallback());
    EXPECT_FALSE(gc()->hasNetworkTimeCallback());
}

TEST_F(GameCenterPlatformTest, AReportHandedOverBeforeTheFacadeWentRunsNothingAndBuildsNoFacade) {
    int connected = 0;
    gc()->setConnectedCallback([&] { ++connected; });
    CPlatformCallbacks::report(R::GameServiceConnected);
    // The report is already queued here. The queued task must therefore cope with a facade that is
    // gone by the time it runs, and must not call getInstance(), which would build another.
    GameCenterPlatform::destroyInstance();
    director()->drainMainThreadTasks();
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(GameCenterPlatform::peekInstance(), nullptr);
    // The clear calls a leaving screen makes never build one either.
    GameCenterPlatform::clearConnectedCallback();
    GameCenterPlatform::clearAchievementInfosCallback();
    EXPECT_EQ(GameCenterPlatform::peekInstance(), nullptr);
}

TEST_F(GameCenterPlatformTest, ACallbackMayReplaceItselfWhileItRuns) {
    std::vector<int> ran;
    // Setting the slot from inside its own callback replaces the function that is still running.
    // The facade must not depend on the slot's old content until that call has returned.
    gc()->setConnectedCallback([&] {
        ran.push_back(1);
        gc()->setConnectedCallback([&] { ran.push_back(2); });
    });
    CPlatformCallbacks::report(R::GameServiceConnected);
    CPlatformCallbacks::report(R::GameServiceConnected);
    director()->drainMainThreadTasks();
    // The first report runs the original, which adds 1 and installs its successor; the second
    // report runs the successor, which adds 2. Slots are thus read at each run, not when the
    // report is made.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(GameCenterPlatformTest, TheDailyChallengeGoesThroughTheFacade) {
    defineAll(true, "");
    DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
    // Loading the config is what sends the time request counted below; its callback then logs the
    // reported time.
    mgr->loadConfig();
    EXPECT_EQ(registry().callsTo("getWebsiteDatetime").size(), 1u);
    CPlatformCallbacks::report(T::UpdateNetworkTime, "2026-12-24 08:00:00");
    director()->drainMainThreadTasks();
    EXPECT_TRUE(logged("GameCenterPlatform::getInstance()->getNetworkTime:2026-12-24 08:00:00"));

    mgr->loadRemoteAchievementInfos();
    ASSERT_TRUE(gc()->hasAchievementInfosCallback());
    EXPECT_EQ(registry().callsTo("getAchievementInfos").size(), 1u);
    mgr->showStoreAchievent();
    EXPECT_EQ(registry().callsTo("showAchievement").size(), 1u);
    ASSERT_TRUE(mgr->unlockAchievement(2021, 3));
    const auto unlocks = registry().callsTo("unlockAchievement");
    ASSERT_EQ(unlocks.size(), 1u);
    // Pins only that some id crosses, not which one belongs to these two numbers.
    EXPECT_FALSE(unlocks[0].args[0].s.empty());

    // Its destruction empties the cup-list slot: a late answer reaches no manager.
    DailyChallengeMgr::destroyInstance();
    EXPECT_FALSE(gc()->hasAchievementInfosCallback());
    CPlatformCallbacks::report(T::AchievementInfos, "late");
    director()->drainMainThreadTasks();
    EXPECT_TRUE(alerts().empty());
}

}  // namespace

namespace {

TEST_F(GameCenterPlatformTest, TheShutDownEndsTheFacadeAndItsHandlers) {
    int connected = 0;
    gc()->setConnectedCallback([&] { ++connected; });
    ProcessState::shutDown();
    EXPECT_EQ(GameCenterPlatform::peekInstance(), nullptr);
    // Without the reset, the closed gate alone could explain the zero below, and the test would
    // say nothing about the handlers.
    ProcessState::reset();
    // The gate is open again, but nothing handles the game service until a facade is made.
    CPlatformCallbacks::report(R::GameServiceConnected);
    director()->drainMainThreadTasks();
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(GameCenterPlatform::peekInstance(), nullptr);
}

}  // namespace
