#pragma once
// Where the dialogs get their words, their font and their language pictures: the string table,
// face and language sheet of the current language (ui/lang), behind one small door so a dialog
// never reaches into the language module itself.

#include <string>

namespace eng {
class Sprite;
}

namespace DialogTexts {

// The text of a string-table key ("back_home_tip") in the current language; an unknown key reads
// as the key itself.
std::string text(const std::string& key);
// The font file of the dialogs' texts (the current language's face).
const std::string& font();
// The language picture of a prefix ("label_tips_title_"), loading the current language's sheet on
// first use; null (one log line per prefix) when the picture is missing.
eng::Sprite* languageSprite(const std::string& prefix);

}  // namespace DialogTexts
