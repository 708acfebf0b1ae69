// The real app ends while its platform still has reports on their way. The stand-in reports back
// from its own thread after "standin.ad_seconds" of wall time, while the headless game runs many
// times faster than that; spreading the delay over the last moments of a run puts a report at
// every point of the exit, the static destructors included. Every run must end with exit 0, and
// nothing may reach the store after it was closed.

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEnv.h"

namespace {

struct AppRun {
    pid_t pid = -1;
    std::string dir;
    std::string label;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class AppExitTest : public test::EngineTest {
protected:
    // Starts the app in a fresh data folder under ours, with the stand-in's settings given.
    AppRun start(const std::string& label, const std::string& properties,
                 const std::vector<std::string>& args) {
        AppRun run;
        run.label = label;
        run.dir = dataDir() + "/run-" + std::to_string(serial_++);
        ::mkdir(run.dir.c_str(), 0755);
        std::ofstream(run.dir + "/platform.properties", std::ios::binary) << properties;
        // The arguments come last: a later --data-dir or --assets replaces these.
        std::vector<std::string> all = {"--headless", "--data-dir", run.dir};
        if (!test::builtAssetsDir().empty()) {
            all.push_back("--assets");
            all.push_back(test::builtAssetsDir());
        }
        all.insert(all.end(), args.begin(), args.end());
        const bool jvm = std::find(args.begin(), args.end(), "jvm") != args.end();
        run.pid = fork();
        if (run.pid == 0) {
            // A sanitised build: the leak checker's stop of every thread at exit, and its claim on
            // SIGSEGV, do not go with a Java VM (which uses that signal itself).
            if (jvm)
                setenv("ASAN_OPTIONS", "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1", 1);
            FILE* f = std::freopen((run.dir + "/stdout").c_str(), "w", stdout);
            f = std::freopen((run.dir + "/stderr").c_str(), "w", stderr);
            (void)f;
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(CORVANTA_BINARY));
            for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(CORVANTA_BINARY, argv.data());
            _exit(127);
        }
        return run;
    }

    // Waits for the run (a generous bound: a loaded machine, a sanitised build) and checks how it
    // ended (exit `expected`). Returns its stderr.
    std::string finish(const AppRun& run, int expected = 0) {
        int status = 0;
        bool exited = false;
        for (int i = 0; i < 6000 && !exited; ++i) {
            exited = waitpid(run.pid, &status, WNOHANG) == run.pid;
            if (!exited)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!exited) {
            kill(run.pid, SIGKILL);
            waitpid(run.pid, &status, 0);
            ADD_FAILURE() << run.label << ": the app did not end";
            return std::string();
        }
        const std::string err = readFile(run.dir + "/stderr");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expected)
            << run.label << ": "
            << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                    : "exit " + std::to_string(WEXITSTATUS(status)))
            << "\n"
            << err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
        EXPECT_EQ(err.find("KeyValueStore: closing"), std::string::npos) << run.label;
        EXPECT_EQ(err.find("misuse"), std::string::npos) << run.label;
        return err;
    }

    // Runs the cases, a few at a time.
    void runAll(const std::vector<std::pair<std::string, std::string>>& cases,
                const std::vector<std::string>& args) {
        const size_t batch = 6;
        for (size_t i = 0; i < cases.size(); i += batch) {
            std::vector<AppRun> runs;
            for (size_t k = i; k < cases.size() && k < i + batch; ++k) {
                std::vector<std::string> a = args;
                a.push_back("--seed");
                a.push_back(std::to_string(k + 1));
                runs.push_back(start(cases[k].first, cases[k].second, a));
            }
            for (const AppRun& r : runs) finish(r);
        }
    }

private:
    int serial_ = 0;
};

// A fresh run plays the first-run lesson first (the bot ends it about 7.7 s in); the banner is asked
// for 5 s after that and reported "standin.ad_seconds" later; the run ends at 16 s of game time, a
// few tens of milliseconds of wall time after the request.
std::vector<std::pair<std::string, std::string>> spreadOverTheExit(int count, int stepMicroseconds) {
    std::vector<std::pair<std::string, std::string>> cases;
    for (int i = 0; i < count; ++i) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.6f", i * stepMicroseconds / 1e6);
        cases.emplace_back(std::string("report after ") + seconds + " s",
                           std::string("standin.ad_seconds=") + seconds + "\n");
    }
    return cases;
}

TEST_F(AppExitTest, TheStubPlatformReportingDuringTheExitNeverCrashesIt) {
    runAll(spreadOverTheExit(36, 2500), {"--autoplay", "--seconds", "16"});
}

TEST_F(AppExitTest, AWholeGameEndsCleanlyWhileTheInterstitialIsBeingReported) {
    // The classic case: the interstitial shown at game over is reported as the bot ends the run.
    runAll({{"interstitial after 0.15 s", "standin.ad_seconds=0.15\n"},
            {"interstitial after 0.2 s", "standin.ad_seconds=0.2\n"},
            {"interstitial after 0.25 s", "standin.ad_seconds=0.25\n"},
            {"interstitial at once", "standin.ad_seconds=0\n"}},
           {"--autoplay"});
}

TEST_F(AppExitTest, ReportsStillWaitingAtTheExitAreDroppedAndDoNotHoldItUp) {
    const AppRun run =
        start("report in ten minutes", "standin.ad_seconds=600\nstandin.game_service_seconds=600\n",
              {"--autoplay", "--seconds", "16", "--log", "trace"});
    const std::string err = finish(run);
    // The banner asked for at 5 s and the network date asked for while loading, by the daily
    // challenges and by the activity.
    EXPECT_NE(err.find("platform: stand-in stopped; dropped 3 unsent report"), std::string::npos) << err;
}

TEST_F(AppExitTest, SeveralGamesInARowPrintOneResultLineEachAndEndWithExitZero) {
    const AppRun run = start("three games", "", {"--autoplay-games", "3", "--seed", "5"});
    finish(run);
    std::istringstream out(readFile(run.dir + "/stdout"));
    std::string line;
    int games = 0, best = 0;
    while (std::getline(out, line)) {
        int game = 0, score = -1, moves = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "autoplay: game %d: final score %d after %d moves", &game, &score,
                              &moves),
                  3)
            << line;
        EXPECT_EQ(game, ++games);
        EXPECT_GT(moves, 0);
        best = std::max(best, score);
    }
    EXPECT_EQ(games, 3);
    // Each game went through the result screen and "Play again": the store counted three games and
    // kept the best of them.
    const AppRun dump = start("dump", "", {"--dump-store", "--data-dir", run.dir});
    finish(dump);
    const std::string store = readFile(dump.dir + "/stdout");
    EXPECT_NE(store.find("playTimes\tint\t3\n"), std::string::npos) << store;
    EXPECT_NE(store.find("bestScoreNum\tint\t" + std::to_string(best) + "\n"), std::string::npos) << store;
}

TEST_F(AppExitTest, AGameCountThatIsNotAPositiveWholeNumberIsRefused) {
    for (const char* bad : {"0", "-3", "2.5", "many", "", "100000001"}) {
        const AppRun run = start(std::string("--autoplay-games ") + bad, "", {"--autoplay-games", bad});
        const std::string err = finish(run, 2);
        EXPECT_NE(err.find("--autoplay-games takes a whole number from 1 to 100000000"), std::string::npos)
            << bad << ": " << err;
    }
}

TEST_F(AppExitTest, TheBotGivesUpOnAGameThatCannotEnd) {
    // A damaged main piece configuration deals single squares only, so the game never ends; the bot
    // stops after its bound of moves with a clear reason and a non-zero exit.
    const std::string pack = dataDir() + "/pack";
    ::mkdir(pack.c_str(), 0755);
    ::mkdir((pack + "/db").c_str(), 0755);
    const std::string assets = test::builtAssetsDir();
    ASSERT_FALSE(assets.empty());
    for (const char* dir : {"", "/db"}) {
        DIR* d = ::opendir((assets + dir).c_str());
        ASSERT_NE(d, nullptr);
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == ".." || (!*dir && name == "db") || (*dir && name == "types_v1.json"))
                continue;
            ASSERT_EQ(::symlink((assets + dir + "/" + name).c_str(), (pack + dir + "/" + name).c_str()), 0);
        }
        ::closedir(d);
    }
    std::ofstream(pack + "/db/types_v1.json") << "{\"cells\": \"damaged\"}\n";
    const AppRun run = start("damaged pieces", "", {"--autoplay", "--seed", "2", "--assets", pack});
    const std::string err = finish(run, 3);
    EXPECT_NE(err.find("corvanta: autoplay: the game did not end after 1000 moves"), std::string::npos)
        << err;
    EXPECT_NE(readFile(run.dir + "/stdout").find("after 1000 moves"), std::string::npos);
}

#ifdef CORVANTA_HAVE_PLATFORM_JAR
TEST_F(AppExitTest, TheJavaStandInReportingDuringTheExitNeverCrashesIt) {
    runAll(spreadOverTheExit(12, 8000), {"--autoplay", "--seconds", "16", "--platform", "jvm"});
}
#endif

}  // namespace
