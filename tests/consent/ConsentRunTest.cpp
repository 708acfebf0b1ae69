// Consent through the real binary, headless, each run on a fresh data directory: the device's
// country follows --lang, the notice waits for its accept button, and the acceptance is what the
// store keeps (read back with --dump-store) and what lets the analytics service start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

// What one launch leaves behind. The log lines are searched in result.err, while store and
// analytics are collected after the launch has returned.
struct AppRun {
    kit::RunResult result;
    std::string store;
    std::string analytics;
};

// Launches the binary twice on one data directory: first to play the script, then only to dump the
// store. The dump therefore shows what reached the disk, not what the first process held in
// memory. Calling this again with the same data acts as a later start on the same device.
AppRun runWith(const std::string& data, const std::string& lang, const std::string& script,
               const std::vector<std::string>& extra = {}) {
    AppRun r;
    const std::string path = data + ".script";
    // An ASSERT_ macro needs a function returning void, so a failed write is recorded here and the
    // launch still goes ahead.
    EXPECT_TRUE(kit::writeFile(path, script));
    // Seed and clock are fixed to keep runs repeatable.
    std::vector<std::string> args = {"--headless", "--seed", "5",      "--clock", "1766448000",
                                     "--data-dir", data,     "--lang", lang,      "--script",
                                     path,         "--log",  "info"};
    args.insert(args.end(), extra.begin(), extra.end());
    r.result = kit::run(kit::appBinary(), args);
    r.store = kit::run(kit::appBinary(), {"--data-dir", data, "--dump-store"}).out;
    r.analytics = kit::readFile(data + "/analytics.log");
    return r;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One whole entry of the store dump: key, type and value split by tabs. Matching up to the line
// end means a stored false or another type does not pass.
const char kAccepted[] = "gdpr_accept\tbool\ttrue\n";

// Both stand-ins answer the country: the in-process one and the Java one in a hosted VM.
class ConsentRunPlatform : public ::testing::TestWithParam<const char*> {};

TEST_P(ConsentRunPlatform, GermanyWaitsForTheAcceptButtonAndRemembersIt) {
    const kit::TempDir dir("corvanta-consent");
    const std::string data = dir.path() + "/data";
    const std::vector<std::string> platform = {"--platform", GetParam()};
    // The terms page is opened before accepting, and the notice is expected again afterwards, so
    // only the accept button can lead on to GameLayer.
    const AppRun first = runWith(data, "de",
                                 "expect-node dialog_terms 20\n"
                                 "wait 0.5\n"
                                 "press btn_terms_of_use\n"
                                 "wait 0.5\n"
                                 "expect-node dialog_terms 1\n"
                                 "press btn_terms_accept\n"
                                 "expect-node GameLayer 10\n",
                                 platform);
    ASSERT_TRUE(first.result.exitedWith(0)) << first.result.describe();
    EXPECT_TRUE(has(first.result.err, "platform: language \"de\", country \"de\"")) << first.result.err;
    EXPECT_TRUE(has(first.result.err, "consent: country \"de\" asks for consent")) << first.result.err;
    EXPECT_TRUE(has(first.store, kAccepted)) << first.store;
    // Positions in the log stand for the order of events. Both must be checked against npos first:
    // npos is the largest size_t, so with initUmeng missing the comparison page < started would
    // still hold.
    const size_t page = first.analytics.find("openWebUrl\t");
    const size_t started = first.analytics.find("initUmeng\n");
    ASSERT_NE(page, std::string::npos) << first.analytics;
    ASSERT_NE(started, std::string::npos) << first.analytics;
    EXPECT_LT(page, started) << "the service starts only after the accept button";

    // A later start on that device asks nothing and goes straight home.
    std::vector<std::string> later = platform;
    later.insert(later.end(), {"--set-store", "toturialGuided=bool:true"});
    const AppRun second = runWith(data, "de", "expect-node btn_play 20\n", later);
    ASSERT_TRUE(second.result.exitedWith(0)) << second.result.describe();
    EXPECT_FALSE(has(second.result.err, "waiting for the player to accept")) << second.result.err;
    EXPECT_TRUE(has(second.store, kAccepted)) << second.store;
}

INSTANTIATE_TEST_SUITE_P(Stands, ConsentRunPlatform, ::testing::Values("stub", "jvm"));

// Nothing is pressed during the wait. The store is searched for the bare key, so even a stored
// false would fail the test.
TEST(ConsentRun, GermanyWithoutAcceptingStaysOnTheNotice) {
    const kit::TempDir dir("corvanta-consent");
    const std::string data = dir.path() + "/data";
    const AppRun r = runWith(data, "de-DE",
                             "expect-node dialog_terms 20\n"
                             "wait 3\n"
                             "expect-node dialog_terms 1\n");
    ASSERT_TRUE(r.result.exitedWith(0)) << r.result.describe();
    EXPECT_FALSE(has(r.store, "gdpr_accept")) << r.store;
    EXPECT_FALSE(has(r.analytics, "initUmeng")) << r.analytics;
    EXPECT_FALSE(has(r.analytics, "game_first_open")) << "no first screen yet: " << r.analytics;
}

// Covers tags with a region and one without: "ja" has to become "jp".
TEST(ConsentRun, OutsideTheUnionNothingIsAsked) {
    const struct {
        const char* lang;
        const char* country;
    } cases[] = {{"en-US", "us"}, {"en-GB", "gb"}, {"ja", "jp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // A new directory for each tag keeps the store and analytics log of one case out of the
        // next.
        const kit::TempDir dir("corvanta-consent");
        const std::string data = dir.path() + "/data";
        const AppRun r = runWith(data, c.lang, "expect-node GameLayer 20\n");
        ASSERT_TRUE(r.result.exitedWith(0)) << r.result.describe();
        EXPECT_TRUE(has(r.result.err, std::string("consent: country \"") + c.country + "\" does not ask"))
            << r.result.err;
        EXPECT_FALSE(has(r.result.err, "waiting for the player to accept")) << r.result.err;
        EXPECT_FALSE(has(r.store, "gdpr_accept")) << r.store;
        // Where nothing is asked, the service starts although no acceptance is stored.
        EXPECT_TRUE(has(r.analytics, "initUmeng\n")) << r.analytics;
    }
}

}  // namespace
