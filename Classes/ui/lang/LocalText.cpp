/*
 * Fills in the number in a single left-to-right pass, checking the bound before peeking at the
 * next character, so a trailing '%' is simply copied.
 */
#include "ui/lang/LocalText.h"

std::string fillLocalNumber(const std::string& text, long long value) {
    const std::string number = std::to_string(value);
    std::string out;
    out.reserve(text.size() + number.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'd') {
            out += number;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
