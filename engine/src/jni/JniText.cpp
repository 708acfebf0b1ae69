/*
 * Converts between UTF-8 and UTF-16 without ever failing: malformed input becomes U+FFFD.
 * decodeOne and appendUtf8 handle one code point each, the two converters loop over them, and
 * sanitizeUtf8 chains both directions to repair a string.
 */
#include "engine/JniText.h"

#include <cstdint>

namespace eng {
namespace JniText {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos` and advances; invalid input yields U+FFFD and skips the
// longest prefix that could have started a valid sequence (at least one byte).
char32_t decodeOne(const std::string& s, size_t& pos) {
    // The caller guarantees pos < s.size(). The cast keeps bytes from 0x80 up from turning
    // negative where char is signed.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len;
    char32_t cp;
    char32_t min;
    // The lead byte gives the length, its payload bits and the smallest value that length may
    // encode. E2 82 AC starts with cp 2, becomes 0x82, then 0x20AC.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;  // continuation byte, overlong lead (C0, C1) or F5..FF
        return kReplacement;
    }
    size_t i = pos + 1;
    for (int k = 1; k < len; ++k, ++i) {
        // For E2 82 41 this yields one replacement and leaves pos on 41, so the letter A survives.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) {
            pos = i;  // cut-off sequence: drop what was read, keep the next byte
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    pos = i;
    // Well-formed bytes can still hold a forbidden value: E0 80 AF gives 0x2F, below min; F4 90 80
    // 80 gives 0x110000; ED A0 80 gives the surrogate 0xD800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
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

}  // namespace

std::u16string toUtf16(const std::string& utf8) {
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = decodeOne(utf8, pos);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string toUtf8(const std::u16string& utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // Reverses the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // ++i consumes the low half.
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = kReplacement;  // unpaired surrogate
        }
        appendUtf8(out, u);
    }
    return out;
}

std::string sanitizeUtf8(const std::string& utf8) {
    // Fast path: most texts are plain ASCII.
    bool ascii = true;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    // Valid text comes back unchanged from the round trip; only malformed sequences are replaced.
    return ascii ? utf8 : toUtf8(toUtf16(utf8));
}

}  // namespace JniText
}  // namespace eng
