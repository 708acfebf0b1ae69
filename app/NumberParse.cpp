/*
 * Checks the shape of a text by hand before std::from_chars converts it, so that a refusal can say
 * what is wrong. Both parsers go through the same order: empty text, shape, conversion, then the
 * caller's range. The result is written only on success and the reason only on failure.
 */
#include "NumberParse.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace {

// A plain comparison is defined for negative char values too, which std::isdigit is not.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips a run of digits from `i`; returns how many there were.
size_t digits(const std::string& s, size_t& i) {
    size_t start = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    return i - start;
}

// [+-] digits, or [+-] (digits [. digits*] | . digits) [e [+-] digits] for a real number.
bool wellFormed(const std::string& s, bool real) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t whole = digits(s, i);
    if (!real)
        return whole > 0 && i == s.size();
    size_t fraction = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        fraction = digits(s, i);
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "+e3" do not.
    if (whole + fraction == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (digits(s, i) == 0)
            return false;
    }
    return i == s.size();
}

// The text as a message shows it: quoted, and cut short when it is long.
std::string quoted(const std::string& s) {
    constexpr size_t kShown = 40;
    return "\"" + (s.size() > kShown ? s.substr(0, kShown) + "..." : s) + "\"";
}

// Only chooses the wording of a refusal, so it can be loose: signs are dropped wherever they stand
// and case is ignored, which makes "-Inf" match "inf".
bool looksNonFinite(const std::string& s) {
    std::string t;
    for (char c : s)
        if (c != '+' && c != '-')
            t += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return t == "inf" || t == "infinity" || t == "nan";
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// from_chars takes no leading '+'.
const char* digitsStart(const std::string& s) {
    return s.c_str() + (!s.empty() && s[0] == '+' ? 1 : 0);
}

}  // namespace

bool parseWholeNumber(const std::string& text, long long min, long long max, long long& out,
                      std::string& why) {
    if (text.empty()) {
        why = "an empty text is not a number";
        return false;
    }
    if (!wellFormed(text, false)) {
        // The second check, with the real-number shape, separates "1.5" (not a whole number) from
        // "abc" (not a number).
        why = quoted(text) + (wellFormed(text, true) ? " is not a whole number" : " is not a number");
        return false;
    }
    const std::string range = " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
    long long v = 0;
    const char* end = text.c_str() + text.size();
    auto [ptr, ec] = std::from_chars(digitsStart(text), end, v);
    // The text does not fit a long long. No value was stored in v, so this must be answered before
    // the comparison with min and max.
    if (ec == std::errc::result_out_of_range) {
        why = quoted(text) + range;
        return false;
    }
    if (ec != std::errc() || ptr != end) {
        why = quoted(text) + " is not a number";
        return false;
    }
    if (v < min || v > max) {
        why = quoted(text) + range;
        return false;
    }
    out = v;
    return true;
}

bool parseRealNumber(const std::string& text, double min, double max, double& out, std::string& why) {
    if (text.empty()) {
        why = "an empty text is not a number";
        return false;
    }
    if (!wellFormed(text, true)) {
        why = quoted(text) + (looksNonFinite(text) ? " is not a finite number" : " is not a number");
        return false;
    }
    const std::string range = " is out of range (" + number(min) + " to " + number(max) + ")";
    double v = 0;
    const char* end = text.c_str() + text.size();
    auto [ptr, ec] = std::from_chars(digitsStart(text), end, v);
    if (ec == std::errc::result_out_of_range) {
        // Beyond what a double holds (1e999), or so small it cannot be told from zero (1e-999).
        why = quoted(text) + range;
        return false;
    }
    if (ec != std::errc() || ptr != end) {
        why = quoted(text) + " is not a number";
        return false;
    }
    // Written as a negated "inside" test because comparisons with NaN are false: a NaN would be
    // refused, not let through.
    if (!(v >= min && v <= max)) {
        why = quoted(text) + range;
        return false;
    }
    out = v;
    return true;
}
