#pragma once
// Every sound of the game, synthesised into the pack under its "audio/*.mp3" path.

#include <string>
#include <vector>

namespace assetgen {

class Pack;
// Writes the sounds; returns the paths written.
std::vector<std::string> makeSounds(Pack& pack);

}  // namespace assetgen
