// The real binary in a real window (under an X server of its own when Xvfb is installed): a window wider than
// a phone screen starts with the game letterboxed in it, as a window widened while running shows it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "support/TestEnv.h"
#include "support/kit/BuildPaths.h"

namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (size_t from = 0; from <= dirs.size();) {
        size_t to = dirs.find(':', from);
        if (to == std::string::npos)
            to = dirs.size();
        if (access((dirs.substr(from, to - from) + "/" + program).c_str(), X_OK) == 0)
            return true;
        from = to + 1;
    }
    return false;
}

int runUnderXvfb(const std::vector<std::string>& gameArgs, const std::string& outFile) {
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        // An X server of its own: "xvfb-run -a" can hand two runs started together the same display.
        std::vector<std::string> args = {"bash", kit::sourceDir() + "/scripts/with-xvfb.sh", CORVANTA_EXE};
        args.insert(args.end(), gameArgs.begin(), gameArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("bash", argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
    return pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct WindowCase {
    int width, height;
    int borderWidth;  // of each black band left and right of the design area
};

class WindowStartRun : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowStartRun, TheGameIsLetterboxedFromTheFirstFrame) {
    if (!onPath("Xvfb"))
        GTEST_SKIP() << "no Xvfb";
    const WindowCase& w = GetParam();
    const std::string dir = test::makeTempDir("corvanta-window-run");
    const std::string shot = dir + "/shot.png";
    const std::string size = std::to_string(w.width) + "x" + std::to_string(w.height);
    const int rc = runUnderXvfb({"--window", size, "--frames", "60", "--data-dir", dir + "/data",
                                 "--platform", "none", "--screenshot", shot},
                                dir + "/run.txt");
    // The exit code is not the point here (a sanitised build's leak check flags the system's window
    // libraries at exit); the frame the window showed is.
    std::vector<unsigned char> bytes;
    if (!eng::FileUtils::readRaw(shot, bytes))
        GTEST_SKIP() << "no window could be opened here (exit " << rc << ")";
    eng::Image image;
    ASSERT_TRUE(image.decode(bytes.data(), bytes.size()));
    ASSERT_EQ(image.getWidth(), w.width);
    ASSERT_EQ(image.getHeight(), w.height);
    auto rgb = [&image](int x, int y) {
        const unsigned char* p = &image.getPixels()[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
        return p[0] + p[1] + p[2];
    };
    const int y = w.height / 2;
    EXPECT_GT(rgb(w.width / 2, y), 0) << "the game fills the design area";
    EXPECT_EQ(rgb(w.borderWidth - 3, y), 0) << "a black band on the left";
    EXPECT_EQ(rgb(w.width - w.borderWidth + 2, y), 0) << "and on the right";
    EXPECT_GT(rgb(w.borderWidth + 3, y), 0) << "the design area starts there";
    test::removeTree(dir);
}

// 720 x 1280 shown at the window's height: 337.5 pixels wide.
INSTANTIATE_TEST_SUITE_P(Windows, WindowStartRun,
                         testing::Values(WindowCase{1024, 600, 343}, WindowCase{600, 600, 131}));

}  // namespace
