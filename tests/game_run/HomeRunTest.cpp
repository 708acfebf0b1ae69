// The home screen in the real binary: after the splash its buttons pop in, "btn_play" starts a
// classic game, and the pieces placed there are in the saved game the store keeps.
#include <gtest/gtest.h>

#include <string>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

// Looks up a key in the --dump-store text and returns its value up to the end of the line, or ""
// if no line starts with that key.
std::string storeValue(const std::string& dump, const std::string& key) {
    const std::string line = "\n" + key + "\t";
    const size_t at = ("\n" + dump).find(line);
    if (at == std::string::npos)
        return "";
    // Starts after the second tab, past key and type. For "gameInfo\ttext\t50;" at the start of
    // the dump the tabs are at 8 and 13, so the value begins at 14.
    const size_t from = dump.find('\t', dump.find('\t', at) + 1) + 1;
    return dump.substr(from, dump.find('\n', from) - from);
}

TEST(HomeRun, PlayFromHomePlacesPiecesAndTheStoreKeepsTheGame) {
    const kit::TempDir dir("corvanta-home");
    const std::string data = dir.path() + "/data";
    // The arguments of "place" are tray slot, row and column. Waiting for a score event after each
    // one makes sure that the first piece has counted before the second is placed, and that both
    // have counted before the app quits.
    ASSERT_TRUE(kit::writeFile(dir.path() + "/play.txt",
                               "expect-node btn_play 10\n"
                               "expect-node btn_share 5\n"
                               "press btn_play\n"
                               "expect-node GameLayer 10\n"
                               "wait 1.5\n"
                               "place 0 5 5\n"
                               "expect-event score 3\n"
                               "place 2 9 0\n"
                               "expect-event score 3\n"
                               "wait 0.5\n"
                               "quit\n"));
    // The store starts without a saved game, so the tray comes from a new one. The fixed seed
    // keeps its pieces the same from run to run, which the chosen slots and squares rely on.
    const kit::RunResult run =
        kit::run(kit::appBinary(),
                 {"--headless", "--seed", "5", "--clock", "1766448000", "--data-dir", data, "--set-store",
                  "toturialGuided=bool:true", "--script", dir.path() + "/play.txt", "--log", "info"});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    // A sanitizer can report a problem and still let the process end with 0, so its output is
    // searched for as well.
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;

    const kit::RunResult d = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"});
    ASSERT_TRUE(d.exitedWith(0)) << d.describe();
    const std::string game = storeValue(d.out, "gameInfo");
    // Has to stop the test here: std::stoi below throws on an empty string.
    ASSERT_FALSE(game.empty()) << d.out;
    const int score = std::stoi(game.substr(0, game.find(';')));
    // A lower bound, because the size of the pieces depends on the seed: two pieces of at least
    // one square each give 2 * 10 = 20.
    EXPECT_GE(score, 20) << "two placed pieces score 10 a square: " << game;
    // The board holds the placed pieces' head squares: cells (5, 5) and (9, 0), entries 55 and 90.
    const std::string board = game.substr(game.find(';') + 1);
    // Steps over `index` commas and returns the entry up to the next one: in "3&0,0&0,5&0,0&0"
    // cell(2) moves from 0 to 4 to 8 and gives "5&0". It serves indexes 0 to 98, as the last entry
    // is followed by a semicolon and the tray.
    auto cell = [&board](int index) {
        size_t at = 0;
        for (int k = 0; k < index; ++k) at = board.find(',', at) + 1;
        return board.substr(at, board.find(',', at) - at);
    };
    EXPECT_NE(cell(55), "0&0") << game;
    EXPECT_NE(cell(90), "0&0") << game;
    const std::string analytics = kit::readFile(data + "/analytics.log");
    EXPECT_NE(analytics.find("doEventByName\thome_classicmode_click\n"), std::string::npos) << analytics;
}

}  // namespace

namespace {

// The terms and privacy links open the pages shipped in the pack in the game's own overlay; set to
// the system browser, a headless run starts none and only says so.
TEST(HomeRun, TheLinksOpenThePagesOfThePackAndAHeadlessRunStartsNoBrowser) {
    const kit::TempDir dir("corvanta-pages");
    const std::string data = dir.path() + "/data";
    // The first page is closed with its button and the second with the back key, so both ways out
    // are covered. Getting to GameLayer afterwards shows that the home screen takes input again.
    ASSERT_TRUE(kit::writeFile(dir.path() + "/pages.txt",
                               "expect-node btn_term 10\n"
                               "wait 3\n"
                               "press btn_term\n"
                               "expect-node web_page_overlay 2\n"
                               "expect-node btn_web_page_close 1\n"
                               "press btn_web_page_close\n"
                               "wait 0.3\n"
                               "press btn_privacy\n"
                               "expect-node web_page_overlay 2\n"
                               "key back\n"
                               "wait 0.3\n"
                               "# the back key closed the page, not the home screen's quit question\n"
                               "press btn_play\n"
                               "expect-node GameLayer 10\n"
                               "quit\n"));
    kit::RunResult run = kit::run(
        kit::appBinary(), {"--headless", "--data-dir", data, "--set-store", "toturialGuided=bool:true",
                           "--script", dir.path() + "/pages.txt", "--log", "info"});
    ASSERT_TRUE(run.exitedWith(0)) << run.describe();
    // These lines are logged at info level, so the run needs "--log info" for the checks to find
    // them.
    EXPECT_NE(run.err.find("info: platform stand-in: web page pages/terms_of_use.txt"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("info: platform stand-in: web page pages/privacy_policy.txt"), std::string::npos)
        << run.err;
    const std::string analytics = kit::readFile(data + "/analytics.log");
    EXPECT_NE(analytics.find("openWebUrl\tpages/terms_of_use.txt\n"), std::string::npos) << analytics;

    // Written between the two runs into the same data directory, so that only the second launch
    // opens links in browser mode.
    ASSERT_TRUE(kit::writeFile(data + "/platform.properties", "standin.web_pages=browser\n"));
    // The last step is meant to fail: no overlay may appear within half a second, and the script
    // has no "quit" of its own.
    ASSERT_TRUE(kit::writeFile(dir.path() + "/browser.txt",
                               "expect-node btn_privacy 10\n"
                               "wait 3\n"
                               "press btn_privacy\n"
                               "wait 0.5\n"
                               "expect-node web_page_overlay 0.5\n"));
    run = kit::run(kit::appBinary(), {"--headless", "--data-dir", data, "--script",
                                      dir.path() + "/browser.txt", "--log", "info"});
    // Exit code 3 is the wanted result here, from the overlay that never came. An earlier step
    // that failed could end the run too, so the log line checked next proves that the privacy
    // button was really pressed.
    EXPECT_TRUE(run.exitedWith(3)) << "no overlay in browser mode: " << run.describe();
    EXPECT_NE(run.err.find("headless, no browser started for pages/privacy_policy.txt"), std::string::npos)
        << run.err;
}

}  // namespace
