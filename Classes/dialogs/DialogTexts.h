#pragma once
// Where the dialogs get their words, their font and their language pictures: one small place, so
// the string tables of the chosen language can replace it without touching a dialog. For now the
// texts and pictures are English.

#include <string>

namespace eng {
class Sprite;
}

namespace DialogTexts {

// The text of a string-table key ("back_home_tip"). An unknown key reads as the key itself, with
// one log line per key.
std::string text(const std::string& key);
// The font file of the dialogs' texts.
const std::string& font();
// The language picture of a prefix ("label_tips_title_"), loading the language sheet on first use;
// null (one log line per prefix) when the picture is missing.
eng::Sprite* languageSprite(const std::string& prefix);
// The sheet frame name of that picture.
std::string languageFrame(const std::string& prefix);

}  // namespace DialogTexts
