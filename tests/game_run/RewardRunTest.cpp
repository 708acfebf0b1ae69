// Rotations and a magnet bought by video in the real binary, as a player would buy them: the rotate
// offer, the rotate gift a line clear brings, and the magnet offer, each through its dialog's
// buttons with the instant desktop ads, then the store read back with --dump-store.
#include <gtest/gtest.h>

#include <string>

#include "support/TestEnv.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"

namespace {

std::string storedValue(const std::string& dump, const std::string& key, const std::string& type) {
    const std::string head = key + "\t" + type + "\t";
    const size_t at = dump.find(head);
    if (at == std::string::npos)
        return "";
    const size_t from = at + head.size();
    return dump.substr(from, dump.find('\n', from) - from);
}

// Score 500. Row 3 is full but for column 0, where the tray's single square goes; nothing else
// is near a full line. No rotation, no steps.
std::string boardOneSquareShort() {
    std::string board;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            board += r + c ? "," : "";
            board += r == 3 && c > 0 ? "2&0" : r == 7 && c > 0 && c < 6 ? "4&0" : "0&0";
        }
    return "500;" + board + ";0&2&'0,-1&-1,-1&-1,;0;0&0";
}

TEST(RewardRun, ARotationAGiftAndAMagnetBoughtByVideoAreStored) {
    const std::string dir = test::makeTempDir("corvanta-reward-run");
    const std::string data = dir + "/data";
    // Every single-line clear offers a gift of two rotations, from the first game on.
    ASSERT_TRUE(kit::writeFile(data + "/platform.properties",
                               "Rotate_Gift_Unlock=0\nRotate_Gift_CDTime=0\nRotate_Gift_cfg=1,2\n"));
    kit::writeFile(dir + "/buy.txt",
                   "expect-node btn_play 10\n"
                   "press btn_play\n"
                   "expect-event refresh_cell 10\n"
                   "expect-node btn_rotate 5\n"
                   "# the power-ups first look for a video 5 s after the screen is up\n"
                   "wait 5.5\n"
                   "press btn_rotate\n"
                   "expect-node dialog_rotate 2\n"
                   "press btn_reward_video\n"
                   "expect-event rotate_enable 5\n"
                   "# the paid rotation is in use; the square completes row 3\n"
                   "place 0 3 0\n"
                   "expect-event show_rotate_package 3\n"
                   "expect-node btn_collect 2\n"
                   "wait 1.2\n"
                   "press btn_collect\n"
                   "expect-event full_reward_get_rotate 5\n"
                   "expect-event full_reward_get_rotate 2\n"
                   "wait 2.5\n"
                   "press btn_magnet\n"
                   "expect-node dialog_rotate 2\n"
                   "press btn_reward_video\n"
                   "expect-event rotate_enable 5\n"
                   "wait 1\n"
                   "quit\n");
    kit::RunOptions options;
    options.mergeStderr = true;
    const kit::RunResult run =
        kit::run(CORVANTA_EXE,
                 {"--headless", "--ads", "instant", "--seed", "1", "--clock", "1766448000", "--data-dir",
                  data, "--set-store", "gameInfo=text:" + boardOneSquareShort(), "--set-store",
                  "toturialGuided=bool:true", "--set-store", "playTimes=int:5", "--script", dir + "/buy.txt"},
                 options);
    ASSERT_TRUE(run.exitedWith(0)) << run.out;

    const kit::RunResult dump = kit::run(CORVANTA_EXE, {"--data-dir", data, "--dump-store"}, options);
    ASSERT_TRUE(dump.exitedWith(0)) << dump.out;
    // The gift's two rotations are in the saved game; the rotation the first video paid for was
    // used at once and spent nothing.
    const std::string saved = storedValue(dump.out, "gameInfo", "text");
    ASSERT_GT(saved.size(), 4u) << dump.out;
    EXPECT_EQ("2&0", saved.substr(saved.rfind(';') + 1)) << saved;
    const std::string spent = storedValue(dump.out, "cur_spin_use_times", "int");
    EXPECT_TRUE(spent.empty() || spent == "0") << spent;
    EXPECT_EQ("true", storedValue(dump.out, "video_ads_accept", "bool"));
    EXPECT_EQ("1", storedValue(dump.out, "cur_magnet_num", "int"));
    EXPECT_EQ("1", storedValue(dump.out, "cur_magnet_get_times", "int"));
    EXPECT_EQ("1", storedValue(dump.out, "rotate_pack_show_times", "int"));

    const std::string analytics = kit::readFile(data + "/analytics.log");
    for (const char* event :
         {"video_rotate", "spin_get", "spin_gift_get", "classic_magnet_ads", "classic_magnet_get"})
        EXPECT_NE(std::string::npos, analytics.find(std::string("doEventByName\t") + event + "\n")) << event;
    test::removeTree(dir);
}

}  // namespace
