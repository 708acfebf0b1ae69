/*
 * Checks how script text becomes a list of commands, without running any of them. One long script
 * covers the accepted forms, a table of bad lines covers the refusals, and a last test covers a
 * file that cannot be read. parseScript() either fills the command list or returns false with the
 * line number and the reason in the error, and message() puts the file name and line in front.
 */
#include <gtest/gtest.h>

#include "Script.h"

namespace {

using K = ScriptCommand::Kind;

TEST(ScriptParse, EveryCommandWithItsArguments) {
    // The 18 lines hold a comment and an empty line, which leaves 16 commands. The "up" line ends
    // in a carriage return as well, so a script saved with Windows line ends must parse too.
    const char* text =
        "# a comment\n"
        "\n"
        "wait 0.5\n"
        "down 10 20\n"
        "move 11.5 21\n"
        "up 12 22\r\n"
        "tap 360 640\n"
        "drag 1 2 3 4 0.25\n"
        "key back\n"
        "place 2 0 9\n"
        "rotate 1\n"
        "expect-event score\n"
        "expect-event over 12\n"
        "screenshot /tmp/a.png\n"
        "quit\n"
        "press btn_play\n"
        "expect-node dialog_tips 2\n"
        "expect-node GameLayer\n";
    std::vector<ScriptCommand> cmds;
    ScriptParseError err;
    ASSERT_TRUE(parseScript(text, "t.txt", cmds, err)) << err.message();
    ASSERT_EQ(cmds.size(), 16u);
    EXPECT_EQ(cmds[0].kind, K::Wait);
    EXPECT_DOUBLE_EQ(cmds[0].seconds, 0.5);
    // Line numbers count from 1 and include the skipped lines, so an error points at the place an
    // editor shows.
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[2].kind, K::Move);
    EXPECT_FLOAT_EQ(cmds[2].x1, 11.5f);
    EXPECT_EQ(cmds[3].kind, K::Up);
    EXPECT_EQ(cmds[5].kind, K::Drag);
    EXPECT_FLOAT_EQ(cmds[5].y2, 4.f);
    EXPECT_DOUBLE_EQ(cmds[5].seconds, 0.25);
    EXPECT_EQ(cmds[6].kind, K::KeyBack);
    EXPECT_EQ(cmds[7].kind, K::Place);
    EXPECT_EQ(cmds[7].slot, 2);
    EXPECT_EQ(cmds[7].col, 9);
    EXPECT_EQ(cmds[8].kind, K::Rotate);
    EXPECT_EQ(cmds[9].text, "score");
    // A time-out left out of the script is filled in by the parser, so the runner always finds one
    // in the command.
    EXPECT_DOUBLE_EQ(cmds[9].seconds, kExpectEventDefaultSeconds);
    EXPECT_DOUBLE_EQ(cmds[10].seconds, 12.0);
    EXPECT_EQ(cmds[11].text, "/tmp/a.png");
    EXPECT_EQ(cmds[12].kind, K::Quit);
    // Parsing goes on after "quit"; only running stops there.
    EXPECT_EQ(cmds[13].kind, K::Press);
    EXPECT_EQ(cmds[13].text, "btn_play");
    EXPECT_EQ(cmds[14].kind, K::ExpectNode);
    EXPECT_EQ(cmds[14].text, "dialog_tips");
    EXPECT_DOUBLE_EQ(cmds[14].seconds, 2.0);
    EXPECT_DOUBLE_EQ(cmds[15].seconds, kExpectNodeDefaultSeconds);
}

struct BadLine {
    const char* line;
    const char* reasonFragment;
};

class ScriptBadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadLines, StopWithFileLineAndReason) {
    std::string text = std::string("wait 1\n") + GetParam().line + "\nquit\n";
    std::vector<ScriptCommand> cmds;
    ScriptParseError err;
    ASSERT_FALSE(parseScript(text, "bad.txt", cmds, err));
    EXPECT_EQ(err.line, 2);
    EXPECT_NE(err.message().find("bad.txt:2: "), std::string::npos);
    EXPECT_NE(err.reason.find(GetParam().reasonFragment), std::string::npos) << err.reason;
}

// Among the limits tried here, rows and columns end at 9: "place 2 0 9" parses above, while a row
// of 10 is refused. 1e999 is too large for a double, whereas 1e7 is an ordinary number that is
// refused as a coordinate. NaN needs its own cases because every ordered comparison with it is
// false, so a plain "less than zero" test would let it through.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptBadLines,
    ::testing::Values(
        BadLine{"jump 1 2", "unknown command"}, BadLine{"wait", "wait takes"},
        BadLine{"wait -1", "non-negative"}, BadLine{"wait 1s", "wait takes"},
        BadLine{"tap 1", "tap takes X Y"}, BadLine{"tap 1 2 3", "tap takes X Y"},
        BadLine{"down x 2", "down takes"}, BadLine{"drag 1 2 3 4", "drag takes"},
        BadLine{"key home", "key takes 'back'"}, BadLine{"place 3 0 0", "SLOT is 0, 1 or 2"},
        BadLine{"place 0 10 0", "ROW and COL"}, BadLine{"place 0 0", "place takes"},
        BadLine{"rotate", "rotate takes"}, BadLine{"expect-event", "expect-event takes"},
        BadLine{"expect-event score -2", "non-negative"}, BadLine{"screenshot", "screenshot takes"},
        BadLine{"quit now", "quit takes nothing"}, BadLine{"wait nan", "wait takes"},
        BadLine{"wait inf", "\"inf\" is not a finite number"}, BadLine{"wait 1e999", "out of range"},
        BadLine{"tap 1e7 2", "out of range"}, BadLine{"tap nan 2", "not a finite number"},
        BadLine{"drag 1 2 3 4 inf", "drag takes"}, BadLine{"place 0 1.5 0", "\"1.5\" is not a whole number"},
        BadLine{"rotate 1x", "\"1x\" is not a number"}, BadLine{"press", "press takes NAME"},
        BadLine{"press a b", "press takes NAME"}, BadLine{"expect-node", "expect-node takes"},
        BadLine{"expect-node x -1", "non-negative"}, BadLine{"expect-node x nan", "not a finite number"}));

TEST(ScriptParse, MissingFileIsAnError) {
    std::vector<ScriptCommand> cmds;
    ScriptParseError err;
    // An unreadable file must not pass for an empty script, which would run and succeed without
    // doing anything.
    EXPECT_FALSE(loadScriptFile("/nonexistent/script.txt", cmds, err));
    EXPECT_NE(err.reason.find("cannot read"), std::string::npos);
}

}  // namespace
