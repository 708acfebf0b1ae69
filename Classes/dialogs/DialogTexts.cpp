/*
 * Resolves text keys and picture prefixes to what the dialogs show. Neither lookup stops a dialog:
 * an unknown key comes back as its own text and a missing picture as null, each logged through the
 * shared firstMiss set. The table and the set are function statics, built on first use.
 */
#include "dialogs/DialogTexts.h"

#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

const char* const kLanguageSheet = "plist/lan_english.plist";

const std::map<std::string, std::string>& englishTexts() {
    static const std::map<std::string, std::string> kTexts = {
        {"back_home_tip", "Your game is saved.\nBack to the home screen?"},
        {"back_challenge_tip", "Your game is saved.\nBack to the calendar?"},
        {"restart_tip", "Start a new game?\nThis game will be lost."},
        {"challenge_restart_tip", "Start this challenge again?"},
        {"quit_dialog_desc", "Do you want to leave the game?"},
    };
    return kTexts;
}

// Logs a missing key or picture once per run, not at every dialog.
bool firstMiss(const std::string& what) {
    static std::set<std::string> seen;
    // insert reports true only for a new entry. The callers' "text:" and "picture:" prefixes keep
    // a key and a picture of the same name apart.
    return seen.insert(what).second;
}

}  // namespace

namespace DialogTexts {

std::string text(const std::string& key) {
    auto it = englishTexts().find(key);
    if (it != englishTexts().end())
        return it->second;
    if (firstMiss("text:" + key))
        eng::logWarning("DialogTexts: no text for \"%s\"; showing the key", key.c_str());
    return key;
}

const std::string& font() {
    static const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    return kFont;
}

std::string languageFrame(const std::string& prefix) {
    // "label_tips_title_" gives "total_language/lan_english/label_tips_title_english.png"; the
    // prefix has to bring its trailing underscore.
    return "total_language/lan_english/" + prefix + "english.png";
}

eng::Sprite* languageSprite(const std::string& prefix) {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::get();
    const std::string name = languageFrame(prefix);
    // The sheet is read only when the frame is absent and the sheet is not loaded yet, so a
    // picture the sheet lacks does not cause a reload at every call.
    if (!frames.getSpriteFrameByName(name) && !frames.isSpriteFramesWithFileLoaded(kLanguageSheet))
        frames.addSpriteFramesWithFile(kLanguageSheet);
    eng::SpriteFrame* frame = frames.getSpriteFrameByName(name);
    if (!frame) {
        if (firstMiss("picture:" + prefix))
            eng::logWarning("DialogTexts: no language picture %s in %s", name.c_str(), kLanguageSheet);
        return nullptr;
    }
    return eng::Sprite::createWithSpriteFrame(frame);
}

}  // namespace DialogTexts
