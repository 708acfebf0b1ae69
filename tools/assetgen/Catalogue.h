#pragma once
// The whole pack: every picture under the path the game asks for, the sheets that hold them as
// frames, the character maps, the bitmap fonts and the sounds.

#include <string>

namespace assetgen {

class Fonts;
class Pack;

void buildPictures(Pack& pack, const Fonts& fonts);
void buildSheets(Pack& pack);
void buildTexts(Pack& pack, const Fonts& fonts);
// A contact sheet of the main pictures over the game background, for looking at the art.
bool writePreview(const Pack& pack, const std::string& file);

}  // namespace assetgen
