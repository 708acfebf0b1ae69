/*
 * Turns a line of text into runs that share a face, a bidi level and a script, and works out the
 * order to draw them. UTF-8 goes through decode() to code points, itemize() cuts these into runs,
 * and visualOrder() arranges run indices for the screen; encode() takes code points back to UTF-8.
 * Run bounds count code points, so they index the decoded line and not its bytes.
 */
#include "render/TextRuns.h"

#include <fribidi.h>

#include <algorithm>

namespace eng::text {

Script scriptOf(uint32_t cp) {
    if (cp < 0x80) {
        if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'))
            return Script::Latin;
        return Script::Common;
    }
    if (cp >= 0x0300 && cp <= 0x036F)
        return Script::Common;  // combining marks go with their letter
    // The signs U+00D7 and U+00F7 sit among the Latin-1 letters and are kept neutral, as is
    // everything from U+0080 to U+00BF: U+00E9 is Latin, U+00A9 is Common.
    if (cp < 0x0250 || (cp >= 0x1E00 && cp <= 0x1EFF))
        return (cp >= 0xC0 && cp != 0xD7 && cp != 0xF7) || cp >= 0x100 ? Script::Latin : Script::Common;
    if (cp >= 0x0370 && cp <= 0x03FF)
        return Script::Greek;
    if (cp >= 0x0400 && cp <= 0x052F)
        return Script::Cyrillic;
    if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
        (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF)) {
        // Arabic-Indic digits and the Arabic comma are still Arabic text: they shape with it.
        return Script::Arabic;
    }
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xAC00 && cp <= 0xD7AF))
        return Script::Hangul;
    if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF))
        return Script::Kana;
    if ((cp >= 0x2E80 && cp <= 0x2FDF) || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x3200 && cp <= 0x33FF) ||
        (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF))
        return Script::Han;  // CJK punctuation and full-width forms belong with the ideographs
    if (cp >= 0x2000 && cp <= 0x2BFF)
        return Script::Common;  // punctuation, symbols, arrows
    return Script::Other;
}

const char* scriptTag(Script s) {
    switch (s) {
        case Script::Latin:
            return "Latn";
        case Script::Cyrillic:
            return "Cyrl";
        case Script::Greek:
            return "Grek";
        case Script::Arabic:
            return "Arab";
        case Script::Han:
            return "Hani";
        case Script::Kana:
            return "Kana";
        case Script::Hangul:
            return "Hang";
        case Script::Common:
            return "Zyyy";
        case Script::Other:
            break;
    }
    return "Zyyy";
}

bool isCjk(Script s) {
    return s == Script::Han || s == Script::Kana || s == Script::Hangul;
}

// A bad byte costs one U+FFFD and the scan goes on at the very next byte, so one damaged sequence
// cannot swallow the valid text behind it. E2 82 at the end of the string gives two U+FFFD.
std::u32string decode(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length; a stray continuation byte gives 0 and
        // fails. C3 A9: C3 >> 5 is 6, so two bytes, and (3 << 6) | 0x29 is U+00E9.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are refused too: C0 AF would decode
        // to 0x2F, which fits in one byte.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Expects code points as decode() yields them, since ranges are not checked here. U+20AC takes the
// three-byte branch: E2 82 AC.
std::string encode(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The runs cover the line without gaps or overlap. Levels come first, then scripts, which need the
// levels, then faces, which need the scripts. An empty line gives no runs.
LineRuns itemize(const std::u32string& line, const std::function<int(uint32_t, Script, int)>& chooseFace) {
    LineRuns out;
    const size_t n = line.size();
    if (n == 0)
        return out;
    const FriBidiStrIndex len = static_cast<FriBidiStrIndex>(n);
    std::vector<FriBidiChar> chars(line.begin(), line.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n, 0);
    fribidi_get_bidi_types(chars.data(), len, types.data());
    fribidi_get_bracket_types(chars.data(), len, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_ON;
    // Zero means failure; the whole line is then laid out at level 0, left to right.
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()))
        std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
    out.rtlBase = FRIBIDI_IS_RTL(base);

    // Scripts: a neutral character takes the script of the strong text before it, or after it at
    // the start of the line.
    // Scripts: a neutral character (space, digit, punctuation) takes the script of the strong
    // text before it on the same bidi level, else of the strong text after it on that level, so a
    // space between an Arabic word and a Latin one goes with the run of its own direction.
    std::vector<Script> scripts(n);
    std::vector<bool> strong(n);
    for (size_t i = 0; i < n; ++i) {
        scripts[i] = scriptOf(line[i]);
        strong[i] = scripts[i] != Script::Common;
    }
    std::vector<bool> done(strong);
    // Settled characters pass their script on, so it crosses several neutrals in a row: in "a, b"
    // the comma takes Latin from the a, and the space from the comma.
    for (size_t i = 1; i < n; ++i)
        if (!done[i] && done[i - 1] && levels[i] == levels[i - 1]) {
            scripts[i] = scripts[i - 1];
            done[i] = true;
        }
    // Starts at n - 2, and does not run for a single character. It reaches only neutrals with
    // nothing settled before them on their level.
    for (size_t i = n - 1; i-- > 0;)
        if (!done[i] && done[i + 1] && levels[i] == levels[i + 1]) {
            scripts[i] = scripts[i + 1];
            done[i] = true;
        }
    // What is left had no strong text on its stretch of level, such as ASCII digits at level 2
    // between Arabic letters at level 1; it takes the last settled script, or Latin at the start.
    Script last = Script::Latin;
    for (size_t i = 0; i < n; ++i) {
        if (done[i])
            last = scripts[i];
        else
            scripts[i] = last;
    }

    int prevFace = -1;
    for (size_t i = 0; i < n; ++i) {
        const int face = chooseFace(line[i], scripts[i], prevFace);
        const int level = levels[i];
        // Kana and Han share one run: one face draws them, and Japanese mixes them freely.
        Script runScript = scripts[i] == Script::Kana ? Script::Han : scripts[i];
        if (!out.runs.empty()) {
            Run& r = out.runs.back();
            if (r.face == face && r.level == level && r.script == runScript) {
                r.end = i + 1;
                prevFace = face;
                continue;
            }
        }
        Run r;
        r.start = i;
        r.end = i + 1;
        r.level = level;
        r.face = face;
        r.script = runScript;
        out.runs.push_back(r);
        prevFace = face;
    }
    return out;
}

// Levels 0 1 2 1 0: the pass for 2 reverses one run alone, the pass for 1 reverses the middle
// three, giving the order 0 3 2 1 4.
std::vector<size_t> visualOrder(const std::vector<Run>& runs) {
    std::vector<size_t> order(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) order[i] = i;
    // 1000 lies above any bidi level, so with no odd level the loop below does not run and logical
    // order stands.
    int maxLevel = 0, minOdd = 1000;
    for (const Run& r : runs) {
        maxLevel = std::max(maxLevel, r.level);
        if (r.level & 1)
            minOdd = std::min(minOdd, r.level);
    }
    // From the highest level down to the lowest odd one, reverse every stretch at or above it.
    for (int lvl = maxLevel; lvl >= minOdd && lvl > 0; --lvl) {
        size_t i = 0;
        while (i < order.size()) {
            if (runs[order[i]].level < lvl) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && runs[order[j]].level >= lvl) ++j;
            std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
            i = j;
        }
    }
    return order;
}

}  // namespace eng::text
