#pragma once
// Splitting a line of text into runs that one face can draw in one direction: the bidirectional
// levels come from FriBidi (the Unicode bidi algorithm), the face from the caller's choice per
// character. Runs come back in logical order; visualOrder() gives the order to draw them, left to
// right. Shared by the run-time labels (SDL2_ttf, which shapes each run with HarfBuzz) and the
// asset generator (HarfBuzz and Cairo), so both lay a line out alike.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng::text {

enum class Script { Common, Latin, Cyrillic, Greek, Arabic, Han, Kana, Hangul, Other };

// The script class of a code point (marks and digits are Common: they join their neighbours).
Script scriptOf(uint32_t cp);
// The ISO 15924 tag the shaper wants for a script ("Latn", "Arab", "Hani" ...).
const char* scriptTag(Script s);
bool isCjk(Script s);

std::u32string decode(const std::string& utf8);  // invalid bytes become U+FFFD
std::string encode(const std::u32string& text);

struct Run {
    size_t start = 0, end = 0;  // code point indices, [start, end)
    int level = 0;              // odd: right to left
    int face = 0;               // the caller's face number
    Script script = Script::Latin;
    bool rtl() const { return (level & 1) != 0; }
};

struct LineRuns {
    std::vector<Run> runs;  // logical order
    bool rtlBase = false;   // the line's base direction (first strong character) is right to left
};

// `chooseFace(cp, script, previousFace)` names the face for one code point; previousFace is the
// face of the character before (-1 at the start), so a face that holds a neutral character can keep
// it. Common characters are given the script of the strong text around them.
LineRuns itemize(const std::u32string& line, const std::function<int(uint32_t, Script, int)>& chooseFace);
// Indices into runs, left to right on the screen (rule L2 of the bidi algorithm).
std::vector<size_t> visualOrder(const std::vector<Run>& runs);

}  // namespace eng::text
