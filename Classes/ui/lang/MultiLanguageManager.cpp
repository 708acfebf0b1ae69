/*
 * Chooses the game's language and leads texts, fonts and word pictures to it. init() reads the
 * offered languages, picks a start number and passes it to loadLanguage(), which makes it current
 * and merges its text file into the shared string table. The free functions at the end read that
 * state, so they follow a language change on their next call. The current number may be one the
 * list does not offer; texts then come from English while the number itself stays.
 */
#include "ui/lang/MultiLanguageManager.h"

#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "platform/CSingleton.h"
#include "ui/lang/CStrinCfg.h"
#include "ui/lang/DeviceLocale.h"

namespace {
MultiLanguageManager* g_manager = nullptr;
}

MultiLanguageManager* MultiLanguageManager::getInstance() {
    if (!g_manager)
        g_manager = new MultiLanguageManager();
    return g_manager;
}

void MultiLanguageManager::destroyInstance() {
    if (g_manager)
        g_manager->release();
    g_manager = nullptr;
}

MultiLanguageManager::MultiLanguageManager() {
    for (std::string& f : fonts_) f = "fonts/arialbd.ttf";
}

void MultiLanguageManager::setSupportLanguageCount(int count) {
    // Keeps the count within displayNames_, since isLanguageSupport() loops up to it: -2 becomes 0
    // and 30 becomes 23.
    supportLanguageCount = count < 0 ? 0 : (count > lang::kNameSlots ? lang::kNameSlots : count);
}

void MultiLanguageManager::init(const std::string& listPath) {
    eng::FileUtils& files = eng::FileUtils::get();
    // Cleared first, so that a missing list leaves nothing offered from an earlier init().
    setSupportLanguageCount(0);
    if (files.isFileExist(listPath)) {
        const std::vector<LanguageDisplayName> list =
            lang::readLanguageList(files.getString(listPath), listPath);
        for (size_t i = 0; i < list.size(); ++i) displayNames_[i] = list[i];
        setSupportLanguageCount(static_cast<int>(list.size()));
    } else {
        eng::logWarning("languages: %s is missing; only English is offered", listPath.c_str());
    }
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    int start = 0;
    if (store.hasKey(kStoreKey)) {
        start = store.getIntegerForKey(kStoreKey, 0);
        // The stored number comes from outside the program run and may not fit the tables: 24 is
        // accepted, 25 falls back to 0.
        if (start < 0 || start >= lang::kLanguageCount) {
            eng::logWarning("languages: stored %s = %d is no language number; using English", kStoreKey,
                            start);
            start = 0;
        }
    } else {
        start = deviceLanguageType();
    }
    eng::logInfo("languages: %d offered, starting in %s (%d)", supportLanguageCount, lang::fileName(start),
                 start);
    loadLanguage(start, false);
}

void MultiLanguageManager::loadLanguage(int type, bool /*save*/) {
    if (type < 0 || type >= lang::kLanguageCount)
        type = 0;  // never an index outside the tables
    // Set before the file is chosen and kept even when the list lacks it. With 9 not offered, 9
    // stays current and the text tag is "ko", but the texts come from "db/language/english.xml".
    setCurLanguageType(type);
    const std::string file = isLanguageSupport(type) ? toString(type) : std::string("english");
    char path[128];
    std::snprintf(path, sizeof path, "db/language/%s.xml", file.c_str());
    eng::logTrace("getLanguage cur Loaded lan Path >> %s", path);
    eng::Label::setTextLanguage(textLanguageTag(type));
    // The first access creates the table with its base file, so the language's texts are merged
    // over those. Keys the new file lacks keep their earlier text.
    CStrinCfg* table = CSingleton<CStrinCfg>::getInstance();
    table->setStringFile(path);
    table->loadString();
}

bool MultiLanguageManager::isLanguageSupport(int type) const {
    // Searched by number, because a language's place in the list need not equal its number.
    for (int i = 0; i < supportLanguageCount; ++i)
        if (displayNames_[i].type == type && displayNames_[i].isSupport)
            return true;
    return false;
}

const std::string& MultiLanguageManager::getLanguageFont() const {
    const int t = getCurLanguageType();
    // There are fonts for 0 to 22 only; the numbers 23 and 24 use slot 0.
    return fonts_[t >= 0 && t < lang::kFontSlots ? t : 0];
}

int MultiLanguageManager::deviceLanguageType() {
    return lang::fromDevice(DeviceLocale::language(), DeviceLocale::country());
}

const char* MultiLanguageManager::textLanguageTag(int type) {
    switch (type) {
        case 1:
            return "zh-Hans";
        case 2:
            return "zh-Hant";
        case 9:
            return "ko";
        case 10:
            return "ja";
        case 13:
            return "ar";
        case 24:
            return "fa";
        case 8:
            return "ru";
        case 21:
            return "vi";
        default:
            return "";
    }
}

const std::string& getLocalString(const std::string& key) {
    return (*CSingleton<CStrinCfg>::getInstance())[key];
}

namespace {
std::string languageFrameName(const std::string& file, const std::string& prefix) {
    // File "english" with prefix "title_" gives "total_language/lan_english/title_english.png".
    return "total_language/lan_" + file + "/" + prefix + file + ".png";
}
}  // namespace

eng::SpriteFrame* getLanguageFrame(const std::string& prefix) {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::get();
    const std::string cur = MultiLanguageManager::getInstance()->getCurLanguageString();
    // Looks only at frames already in the cache and loads nothing.
    if (eng::SpriteFrame* f = frames.getSpriteFrameByName(languageFrameName(cur, prefix)))
        return f;
    return frames.getSpriteFrameByName(languageFrameName(lang::fileName(0), prefix));
}

eng::SpriteFrame* loadLanguageFrame(const std::string& prefix) {
    if (eng::SpriteFrame* f = getLanguageFrame(prefix))
        return f;
    const std::string sheet = getLanguagePlistFilePath();
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::get();
    // A sheet that is already loaded but lacks the frame is not read again; the second lookup then
    // returns null.
    if (!frames.isSpriteFramesWithFileLoaded(sheet))
        frames.addSpriteFramesWithFile(sheet);
    return getLanguageFrame(prefix);
}

eng::Sprite* createLanguageSprite(const std::string& prefix) {
    if (eng::SpriteFrame* f = getLanguageFrame(prefix))
        return eng::Sprite::createWithSpriteFrame(f);
    return eng::Sprite::create();
}

std::string getCurSupportLanguageString() {
    MultiLanguageManager* m = MultiLanguageManager::getInstance();
    const int t = m->getCurLanguageType();
    // The same choice as in loadLanguage(), so this names the file the texts came from, while
    // getCurLanguageString() names the current number.
    return m->isLanguageSupport(t) ? MultiLanguageManager::toString(t) : std::string("english");
}

std::string getLanguagePlistFilePath() {
    const std::string cur = MultiLanguageManager::getInstance()->getCurLanguageString();
    const std::string path = "plist/lan_" + cur + ".plist";
    // The sheet file decides here, not the list: a language that is not offered still gets its own
    // pictures when its sheet exists.
    if (eng::FileUtils::get().isFileExist(path))
        return path;
    return std::string("plist/lan_") + lang::fileName(0) + ".plist";
}
