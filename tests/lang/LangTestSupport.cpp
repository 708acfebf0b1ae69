/*
 * Gives each language test its own asset folder under the data directory and drops the shared
 * string table and language manager before and after the case. The next use then builds both from
 * the files that case has written, so a test writes its files and picks its device first and
 * touches the singletons afterwards.
 */
#include "LangTestSupport.h"

#include <cstdio>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "platform/CSingleton.h"
#include "ui/lang/CStrinCfg.h"
#include "ui/lang/DeviceLocale.h"
#include "ui/lang/MultiLanguageManager.h"

namespace test {

void LangTest::SetUp() {
    EngineTest::SetUp();
    assets = dataDir() + "/assets";
    std::filesystem::create_directories(assets);
    eng::FileUtils::get().setAssetRoots({assets});
    eng::FileUtils::get().setWritablePath(dataDir());
    CSingleton<CStrinCfg>::releaseInstance();
    MultiLanguageManager::destroyInstance();
    DeviceLocale::setOverride("en", "us");
}

void LangTest::TearDown() {
    CSingleton<CStrinCfg>::releaseInstance();
    MultiLanguageManager::destroyInstance();
    DeviceLocale::setOverride("", "");
    EngineTest::TearDown();
}

void LangTest::writeAsset(const std::string& path, const std::string& text) {
    const std::filesystem::path full = std::filesystem::path(assets) / path;
    // Paths may carry folders, as in db/language/french.xml, and fopen does not create them.
    std::filesystem::create_directories(full.parent_path());
    FILE* f = std::fopen(full.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::string LangTest::table(std::initializer_list<std::pair<const char*, const char*>> items) {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<string>\n";
    // Keys and values go in as they are, so callers pass text already escaped for XML.
    for (const auto& [k, v] : items) s += std::string("  <item key=\"") + k + "\" value=\"" + v + "\"/>\n";
    return s + "</string>\n";
}

void LangTest::setDevice(const std::string& language, const std::string& country) {
    DeviceLocale::setOverride(language, country);
}

}  // namespace test
