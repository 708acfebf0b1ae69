#include "data/split.h"

std::vector<std::string> split(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    // An empty delimiter would match everywhere and never advance.
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // The delimiter appended to the text closes the last piece, so "a,b" and "a,b," differ.
    const std::string s = text + delimiter;
    size_t start = 0;
    for (size_t pos = s.find(delimiter); pos != std::string::npos; pos = s.find(delimiter, start)) {
        pieces.push_back(s.substr(start, pos - start));
        start = pos + delimiter.size();
    }
    return pieces;
}
