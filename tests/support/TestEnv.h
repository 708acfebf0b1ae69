#pragma once
// Shared fixture: a fresh headless director on the fixed clock, seeded random, a pinned wall clock,
// a private temporary data directory and captured log lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "support/kit/BuildPaths.h"
#include "support/kit/Files.h"
#include "support/kit/TempDir.h"

namespace test {

// The shared helpers (tests/support/kit), under the names the suites have always used.
using kit::builtAssetsDir;
using kit::makeTempDir;
using kit::removeTree;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    eng::Director* director() { return eng::Director::getInstance(); }
    // The running scene, created on first use.
    eng::Scene* scene();
    // Fast-forwards the fixed clock.
    void advance(double seconds) { director()->advance(seconds); }
    void frames(int n);
    const std::string& dataDir() const { return dataDir_; }

    // Captured log lines since SetUp.
    const std::vector<std::string>& logLines() const { return logLines_; }
    bool logged(const std::string& fragment) const;
    void clearLog() { logLines_.clear(); }

private:
    std::string dataDir_;
    std::vector<std::string> logLines_;
};

}  // namespace test
