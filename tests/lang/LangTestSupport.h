#pragma once
// A private asset folder for the language tests: files written per case, a fresh string table and
// language manager, and the device's language chosen by the case.

#include <string>

#include "support/TestEnv.h"

namespace test {

class LangTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes `text` under the case's asset folder.
    void writeAsset(const std::string& path, const std::string& text);
    // A string table file with the given items (key, value pairs).
    static std::string table(std::initializer_list<std::pair<const char*, const char*>> items);
    void setDevice(const std::string& language, const std::string& country);
    std::string assets;
};

}  // namespace test
