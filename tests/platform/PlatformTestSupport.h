#pragma once
// A test with a fresh store, a fresh player data store and platform facade, and the in-process
// platform stand-in behind a fake JNI registry (so every call is recorded with its arguments).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/GameData.h"
#include "engine/JniFakeRegistry.h"
#include "engine/JniHelper.h"
#include "engine/KeyValueStore.h"
#include "platform/CJavaHelper.h"
#include "platform/CPlatformCallbacks.h"
#include "platform/CPlatformDelegate.h"
#include "platform/CPlatformStandIn.h"
#include "support/TestEnv.h"

namespace test {

class PlatformTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registry_ = std::make_shared<eng::JniFakeRegistry>();
        eng::JniHelper::setBackend(registry_);
        CJavaHelper::setAlertHandler(
            [this](const std::string& title, const std::string& text) { alerts_.emplace_back(title, text); });
    }
    void TearDown() override {
        // This fixture's own stand-in stops first, as the installed one does in the shut-down.
        standIn_.reset();
        EngineTest::TearDown();
    }

    // The stand-in in the registry, its reports immediate.
    CPlatformStandIn& standIn() {
        if (!standIn_) {
            standIn_ = std::make_unique<CPlatformStandIn>(dataDir());
            standIn_->set("standin.ad_seconds", "0");
            standIn_->set("standin.video_seconds", "0");
            standIn_->set("standin.game_service_seconds", "0");
            standIn_->install(*registry_);
        }
        return *standIn_;
    }
    // Sends the stand-in's due reports and runs what they handed to the main thread.
    void settle() {
        if (standIn_)
            standIn_->waitIdle();
        director()->drainMainThreadTasks();
    }

    eng::JniFakeRegistry& registry() { return *registry_; }
    eng::KeyValueStore& store() { return eng::KeyValueStore::get(); }
    const std::vector<std::pair<std::string, std::string>>& alerts() const { return alerts_; }

private:
    std::shared_ptr<eng::JniFakeRegistry> registry_;
    std::unique_ptr<CPlatformStandIn> standIn_;
    std::vector<std::pair<std::string, std::string>> alerts_;
};

}  // namespace test
