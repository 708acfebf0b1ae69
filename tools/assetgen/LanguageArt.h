#pragma once
// The language pictures: for every string table in the texts folder (assets/db/language), each
// "art_<prefix>" text drawn as "total_language/lan_<lang>/<prefix><lang>.png" (the rate dialog's
// close label as "label_btn_close_<lang>.png"), packed into "plist/lan_<lang>.plist". Also puts the
// game's text face into the pack as "fonts/arialbd.ttf".

#include <string>

namespace assetgen {

class Pack;

void buildLanguagePictures(Pack& pack, const std::string& fontDir);
void buildLanguageSheets(Pack& pack);
// The folder the string tables are read from (compiled in; $CORVANTA_LANGUAGE_TEXTS overrides).
std::string languageTextsDir();

}  // namespace assetgen
