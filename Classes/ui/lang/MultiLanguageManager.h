#pragma once
// The current language and the languages the game offers. The start language is the stored
// "game_lang" when there is one, else the device's; its texts come from "db/language/<file>.xml"
// when the list offers it, else from English. Pictures of words (language sprites) are looked up
// under the current number's own file name and fall back to English.

#include <string>

#include "engine/Ref.h"
#include "ui/lang/LanguageList.h"

namespace eng {
class Sprite;
class SpriteFrame;
}  // namespace eng

class MultiLanguageManager : public eng::Ref {
public:
    static constexpr const char* kListFile = "db/language_support.json";
    static constexpr const char* kStoreKey = "game_lang";

    static MultiLanguageManager* getInstance();
    // Tests and tools: drops the instance so the next getInstance() starts from nothing.
    static void destroyInstance();

    // Reads the list at `listPath` and loads the start language.
    void init(const std::string& listPath);
    // Makes `type` current and merges its texts into the string table (`save` is kept for the
    // callers' sake; the choice is not written here).
    void loadLanguage(int type, bool save);

    static int parse(const std::string& name) { return lang::parseListName(name); }
    static std::string toString(int type) { return lang::fileName(type); }
    std::string getCurLanguageString() const { return toString(getCurLanguageType()); }
    bool isLanguageSupport(int type) const;
    const std::string& getLanguageFont() const;
    const LanguageDisplayName& getDisplayName(int index) const { return displayNames_[index]; }

    virtual int getCurLanguageType() const { return curLanguageType; }
    virtual void setCurLanguageType(int type) { curLanguageType = type; }
    virtual int getSupportLanguageCount() const { return supportLanguageCount; }
    virtual void setSupportLanguageCount(int count);

    // The number the device's language and country give (the platform's answer, or --lang).
    static int deviceLanguageType();
    // A BCP 47 tag for the text engine's choice of faces (CJK forms, right-to-left scripts).
    static const char* textLanguageTag(int type);

    MultiLanguageManager();

protected:
    ~MultiLanguageManager() override = default;

private:
    int curLanguageType = 0;
    int supportLanguageCount = 0;
    std::string fonts_[lang::kFontSlots];
    LanguageDisplayName displayNames_[lang::kNameSlots];
};

// One-line access for the screens.
const std::string& getLocalString(const std::string& key);
// "total_language/lan_<file>/<prefix><file>.png" for the current language, else for English; null
// when neither frame is loaded.
eng::SpriteFrame* getLanguageFrame(const std::string& prefix);
// getLanguageFrame(prefix), loading the language's sheet first when the frame is not there yet (a
// screen or dialog may open before the splash loaded it: tests, tools, a language switch).
eng::SpriteFrame* loadLanguageFrame(const std::string& prefix);
// A sprite of getLanguageFrame(prefix), or an empty sprite.
eng::Sprite* createLanguageSprite(const std::string& prefix);
// The current language's file name when the list offers it, else "english".
std::string getCurSupportLanguageString();
// "plist/lan_<file>.plist" when that file exists, else the English sheet's path.
std::string getLanguagePlistFilePath();
