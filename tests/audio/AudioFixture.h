#pragma once
// Audio tests: the null backend, a fresh store in the test's data directory, and an asset root
// holding a few (empty-content) sound files, since the null backend only checks that they exist.

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/WallClock.h"
#include "support/TestEnv.h"
#include "ui/widgets/Audio.h"

namespace test {

class AudioFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::KeyValueStore::resetShared();
        eng::AudioEngine::get().reset();
        Audio::purgeInstance();
        assets_ = dataDir() + "/assets";
        eng::FileUtils::get().setAssetRoots({assets_});
        for (int i = 0; i <= 4; ++i) addSound("audio/blockExplode" + std::to_string(i) + ".mp3");
        addSound("audio/click.mp3");
        addSound("audio/popup.mp3");
        clearLog();
    }
    void TearDown() override {
        Audio::purgeInstance();
        eng::AudioEngine::get().reset();
        eng::KeyValueStore::resetShared();
        EngineTest::TearDown();
    }
    void addSound(const std::string& rel) { ASSERT_TRUE(kit::writeFile(assets_ + "/" + rel, "RIFF")) << rel; }
    // Pins the wall clock to the given local time of day (any day; the time zone does not matter).
    static void setLocalTime(int hour, int minute, int second) {
        const int64_t base = 1766448000;
        eng::WallClock::pin(base);
        std::tm t = eng::WallClock::localTime();
        int have = t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
        eng::WallClock::pin(base + (hour * 3600 + minute * 60 + second) - have);
    }
    eng::AudioEngine& engine() { return eng::AudioEngine::get(); }
    int countLog(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : logLines())
            if (l.find(fragment) != std::string::npos)
                ++n;
        return n;
    }

    std::string assets_;
};

}  // namespace test
