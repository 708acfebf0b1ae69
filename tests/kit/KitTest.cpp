// The support library the suites, benchmarks and fuzz targets share: temporary folders go with
// their owner, files round-trip byte for byte, and a child process is run without a shell, its
// output and end captured, and killed (with what it started) when it outlives its bound.

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

// Running or sleeping, not gone and not a zombie.
bool isAlive(pid_t pid) {
    if (::kill(pid, 0) != 0)
        return false;
    const std::string stat = kit::readFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] != 'Z';
}

// Until the child has written its first line (a loaded machine may take its time to start it).
void waitForOutput(kit::Process& p) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (p.outSoFar().find('\n') == std::string::npos && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(KitTempDir, IsFreshAndGoesWithItsOwnerUnlessKept) {
    std::string gone, kept;
    {
        kit::TempDir a("kit-test");
        kit::TempDir b("kit-test");
        ASSERT_TRUE(a.ok() && b.ok());
        EXPECT_NE(a.path(), b.path());
        ASSERT_TRUE(kit::writeFile(a.file("deep/er/file.txt"), "x"));
        gone = a.path();
        b.keep();
        kept = b.path();
    }
    EXPECT_FALSE(kit::fileExists(gone));
    EXPECT_TRUE(kit::fileExists(kept));
    kit::removeTree(kept);
    EXPECT_FALSE(kit::fileExists(kept));
}

TEST(KitFiles, BytesRoundTripAndMissingFilesReadEmpty) {
    kit::TempDir dir("kit-test");
    const std::string bytes("a\0b\r\nc\xff", 7);
    ASSERT_TRUE(kit::writeFile(dir.file("f.bin"), bytes));
    EXPECT_EQ(kit::readFile(dir.file("f.bin")), bytes);
    EXPECT_EQ(kit::readBytes(dir.file("f.bin")).size(), 7u);
    ASSERT_TRUE(kit::appendFile(dir.file("f.bin"), "\nlast"));
    EXPECT_EQ(kit::readLines(dir.file("f.bin")),
              (std::vector<std::string>{std::string("a\0b", 3), "c\xff", "last"}));

    std::string out = "stale";
    EXPECT_FALSE(kit::readFile(dir.file("missing"), out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(kit::readLines(dir.file("missing")).empty());
    EXPECT_FALSE(kit::writeFile("/proc/no/such/place", "x"));
    ASSERT_TRUE(kit::writeFile(dir.file("empty"), ""));
    EXPECT_TRUE(kit::fileExists(dir.file("empty")));
}

TEST(KitProcess, CapturesExitOutputAndErrorsWithoutAShell) {
    // The argument holds quotes, a semicolon and a dollar: no shell sees it.
    kit::RunResult r = kit::run("/bin/echo", {"it's; $HOME"});
    EXPECT_TRUE(r.exitedWith(0)) << r.describe();
    EXPECT_EQ(r.out, "it's; $HOME\n");

    r = kit::run("sh", {"-c", "echo out; echo err >&2; exit 7"});
    EXPECT_TRUE(r.exitedWith(7)) << r.describe();
    EXPECT_EQ(r.out, "out\n");
    EXPECT_EQ(r.err, "err\n");
    EXPECT_NE(r.describe().find("exit 7"), std::string::npos);

    kit::RunOptions merged;
    merged.mergeStderr = true;
    r = kit::run("sh", {"-c", "echo one; echo two >&2; echo three"}, merged);
    EXPECT_EQ(r.out, "one\ntwo\nthree\n");

    r = kit::run("/no/such/program", {});
    EXPECT_TRUE(r.exitedWith(127)) << r.describe();
}

TEST(KitProcess, ADescriptionKeepsTheStartAndTheEndOfALongStderr) {
    kit::RunResult r;
    r.started = true;
    r.exitCode = 1;
    r.err = "ERROR: what" + std::string(10000, '.') + "where: main";
    const std::string d = r.describe();
    EXPECT_EQ(d.rfind("exit 1; stderr:\nERROR: what", 0), 0u);
    EXPECT_NE(d.find("where: main"), std::string::npos);
    EXPECT_LT(d.size(), 4200u);
}

TEST(KitProcess, EnvironmentInputAndFolderAreTheChildsOwn) {
    kit::TempDir dir("kit-test");
    setenv("KIT_TEST_DROPPED", "here", 1);
    kit::RunOptions o;
    o.env = {"KIT_TEST_SET=a=b", "KIT_TEST_DROPPED"};
    o.input = "from stdin\n";
    o.workingDir = dir.path();
    kit::RunResult r =
        kit::run("sh", {"-c", "echo \"$KIT_TEST_SET|${KIT_TEST_DROPPED-unset}|$(pwd)\"; cat"}, o);
    unsetenv("KIT_TEST_DROPPED");
    ASSERT_TRUE(r.exitedWith(0)) << r.describe();
    EXPECT_EQ(r.out, "a=b|unset|" + dir.path() + "\nfrom stdin\n");
    // Without input the child reads an empty stream, never the test's terminal.
    EXPECT_EQ(kit::run("cat", {}).out, "");
}

TEST(KitProcess, SignalsAndTheBoundKillTheChildAndWhatItStarted) {
    kit::RunResult r = kit::run("sh", {"-c", "kill -ABRT $$"});
    EXPECT_EQ(r.signal, SIGABRT) << r.describe();
    EXPECT_FALSE(r.exitedWith(0));

    // A child that never ends, with a grandchild of its own: both go at the bound.
    kit::RunOptions o;
    o.timeoutSeconds = 0.5;
    kit::Process p;
    ASSERT_TRUE(p.start("sh", {"-c", "sleep 600 & echo $!; wait"}, o));
    waitForOutput(p);
    r = p.wait();
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_NE(r.describe().find("bound"), std::string::npos);
    const pid_t grandchild = static_cast<pid_t>(std::atol(r.out.c_str()));
    ASSERT_GT(grandchild, 0) << r.out;
    // Killed is enough: whoever adopted it may take its time to reap it (a zombie is dead).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (isAlive(grandchild) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(isAlive(grandchild)) << "the grandchild outlived the bound";
}

TEST(KitProcess, AStartedChildCanBeWatchedAndKilled) {
    kit::Process p;
    ASSERT_TRUE(p.start("sh", {"-c", "echo started; exec sleep 600"}));
    // Its first line before the kill: no guess at how long a start takes.
    waitForOutput(p);
    EXPECT_TRUE(p.isRunning());
    EXPECT_FALSE(p.waitFor(0.05));
    p.kill(SIGKILL);
    kit::RunResult r = p.wait();
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.out, "started\n");
    EXPECT_FALSE(p.isRunning());
}

TEST(KitBuildPaths, NameThisBuildsProducts) {
    EXPECT_TRUE(kit::fileExists(kit::sourceDir() + "/CMakeLists.txt"));
    EXPECT_TRUE(kit::fileExists(kit::builtAssetsDir())) << kit::builtAssetsDir();
    EXPECT_NE(kit::appBinary().find("corvanta"), std::string::npos);
}

}  // namespace
