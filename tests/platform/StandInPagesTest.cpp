// The desktop's web pages: which addresses count as pages of the pack, what is refused, and that
// a request reaches the app's hook only when it is safe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "platform/StandInPages.h"
#include "support/TestEnv.h"

namespace {

// Builds a small pack on disk with one page inside it and a readable file just outside, then
// checks which requests are resolved to a file and which reach the open hook. A request is either
// a plain path within the pack, a web address passed on without a file, or refused with a log
// line. The asset root must be set before a page can be found.
class StandInPagesTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = dataDir() + "/pack";
        ASSERT_TRUE(kit::writeFile(root_ + "/pages/terms_of_use.txt", "Terms\n\nBe kind.\n"));
        // This file really exists one level above the pack, so "../secret.txt" is refused for its
        // path and not because nothing is there.
        ASSERT_TRUE(kit::writeFile(dataDir() + "/secret.txt", "not a page\n"));
        eng::FileUtils::get().setAssetRoots({root_});
    }
    void TearDown() override {
        // The hook refers to a vector local to the test, so it must not stay installed for the
        // next one.
        StandInPages::setOpenHook(nullptr);
        EngineTest::TearDown();
    }
    std::string root_;
};

TEST_F(StandInPagesTest, OnlyPlainPathsInsideThePackArePages) {
    // Other spellings of an existing page are refused as well: "./pages/terms_of_use.txt" and the
    // form with a double slash lead to the same file but are not plain paths.
    const struct {
        std::string url;
        bool page;
    } cases[] = {
        {"pages/terms_of_use.txt", true},
        {"pages/missing.txt", false},
        {"../secret.txt", false},
        {"pages/../../secret.txt", false},
        {"/etc/passwd", false},
        {"pages//terms_of_use.txt", false},
        {"./pages/terms_of_use.txt", false},
        {"pages\\terms_of_use.txt", false},
        {"file:///etc/passwd", false},
        {"pages/terms_of_use.txt\n--help", false},
        {"-x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        std::string why;
        const std::string file = StandInPages::packFile(c.url, why);
        EXPECT_EQ(!file.empty(), c.page) << c.url << ": " << why;
        // A reason is given exactly when no file is returned, so callers can rely on either one.
        EXPECT_EQ(why.empty(), c.page) << c.url;
    }
    EXPECT_TRUE(StandInPages::isWebAddress("https://example.invalid/terms"));
    EXPECT_FALSE(StandInPages::isWebAddress("javascript:alert(1)"));
}

TEST_F(StandInPagesTest, TheHookHearsSafeRequestsAndTheRestIsLogged) {
    std::vector<std::pair<std::string, std::string>> heard;
    // Sent before a hook is set, so this request is logged and does not appear in heard.
    StandInPages::open("pages/terms_of_use.txt");
    EXPECT_TRUE(logged("web page pages/terms_of_use.txt (no window to show it in)"));
    StandInPages::setOpenHook(
        [&heard](const std::string& url, const std::string& file) { heard.emplace_back(url, file); });
    StandInPages::open("pages/terms_of_use.txt");
    StandInPages::open("https://example.invalid/privacy");
    StandInPages::open("../secret.txt");
    StandInPages::open("javascript:alert(1)");
    // Four requests follow the setting of the hook and two are passed on, in the order they were
    // made.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, "pages/terms_of_use.txt");
    EXPECT_EQ(heard[0].second, eng::FileUtils::get().fullPathForFilename("pages/terms_of_use.txt"));
    EXPECT_EQ(heard[1].first, "https://example.invalid/privacy");
    EXPECT_EQ(heard[1].second, "") << "an address on the web has no file";
    EXPECT_TRUE(logged("web page '../secret.txt' not shown"));
    EXPECT_TRUE(logged("web page 'javascript:alert(1)' not shown"));
}

}  // namespace
