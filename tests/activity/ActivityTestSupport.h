/*
 * Gives the activity tests a private asset folder, a clock they can set and short builders for the
 * JSON of the activity list. A test pins the time and writes its files first and loads through the
 * manager afterwards, since loading reads both.
 */
#pragma once
// A private asset folder holding the activity files a test writes, and helpers for their texts.

#include <ctime>
#include <string>

#include "activity/ActivityConfigMgr.h"
#include "engine/FileUtils.h"
#include "engine/WallClock.h"
#include "support/TestEnv.h"
#include "support/kit/Files.h"

namespace activity_test {

class ActivityTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the folder is placed below its data directory.
        test::EngineTest::SetUp();
        assets_ = dataDir() + "/assets";
        kit::makeDirs(assets_ + "/db");
        eng::FileUtils::get().setAssetRoots({assets_});
    }
    // Asks for the instance on each call, so a test may destroy the manager and go on with a fresh
    // one.
    ActivityConfigMgr* mgr() { return ActivityConfigMgr::getInstance(); }
    void writeAsset(const std::string& rel, const std::string& text) {
        kit::writeFile(assets_ + "/" + rel, text);
    }
    // Pins the device clock to a local time text ("2025-06-01;12:00:00").
    static void pinAt(const std::string& when, long long plusSeconds = 0) {
        std::time_t t = 0;
        // A failed assertion leaves only this helper: the clock stays as it was and the test runs
        // on.
        ASSERT_TRUE(ActivityConfigMgr::parseTimeText(when, t)) << when;
        eng::WallClock::pin(static_cast<int64_t>(t) + plusSeconds);
    }
    // One entry of the activity list.
    static std::string activity(int id, int actType, const std::string& show, const std::string& start,
                                const std::string& end, const std::string& rewards = "[]",
                                const std::string& ids = "[]") {
        // The two list arguments are inserted as raw JSON, so they must bring their own brackets.
        return "{\"id\":" + std::to_string(id) + ",\"actType\":" + std::to_string(actType) +
               ",\"timeType\":1,\"showTime\":\"" + show + "\",\"startTime\":\"" + start +
               "\",\"endTime\":\"" + end + "\",\"rewardLevel\":" + rewards + ",\"rewardId\":" + ids + "}";
    }
    static std::string list(const std::string& entries) { return "{\"activity\":[" + entries + "]}"; }

private:
    std::string assets_;
};

}  // namespace activity_test
