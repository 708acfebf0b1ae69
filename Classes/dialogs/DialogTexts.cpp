/*
 * Forwards requests for a text, font or picture to the language layer, keeping nothing here but
 * the set of prefixes already reported missing.
 */
#include "dialogs/DialogTexts.h"

#include <set>

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "ui/lang/MultiLanguageManager.h"

namespace {

// Logs a missing picture once per run, not at every dialog.
bool firstMiss(const std::string& what) {
    static std::set<std::string> seen;
    // The insert's second is true only when the entry is new, so a repeated prefix gives false.
    return seen.insert(what).second;
}

}  // namespace

namespace DialogTexts {

std::string text(const std::string& key) {
    return getLocalString(key);
}

const std::string& font() {
    return MultiLanguageManager::getInstance()->getLanguageFont();
}

eng::Sprite* languageSprite(const std::string& prefix) {
    eng::SpriteFrame* frame = loadLanguageFrame(prefix);
    if (!frame) {
        // Only the logging is limited: a later call looks the frame up again.
        if (firstMiss(prefix))
            eng::logWarning("DialogTexts: no language picture for %s in %s", prefix.c_str(),
                            getLanguagePlistFilePath().c_str());
        return nullptr;
    }
    return eng::Sprite::createWithSpriteFrame(frame);
}

}  // namespace DialogTexts
