/*
 * Turns one or two ints into text through a printf-style format; both overloads share render,
 * which returns an empty string when formatting fails.
 */
#include "data/NumberText.h"

#include <cstdio>

namespace {

template <typename... Ints>
std::string render(const char* format, Ints... values) {
    char small[128];
    const int n = std::snprintf(small, sizeof small, format, values...);
    if (n < 0)
        return std::string();
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    // The extra byte holds the terminator snprintf writes; the resize below drops it again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&out[0], out.size(), format, values...);
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

std::string numberText(const char* format, int a) {
    return render(format, a);
}

std::string numberText(const char* format, int a, int b) {
    return render(format, a, b);
}
