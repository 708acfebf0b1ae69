#pragma once
// The one text splitter of every stored text format.

#include <string>
#include <vector>

// Pieces between occurrences of `delimiter`, left to right; empty pieces between adjacent
// delimiters are kept and an empty text gives one empty piece. An empty delimiter gives the whole
// text as its only piece.
std::vector<std::string> split(const std::string& text, const std::string& delimiter);
