#pragma once
// The one reader of the numbers a person types: command-line values, the words of an input script
// and --set-store values. A number is the whole text, nothing else: an optional sign and decimal
// digits, and for a real number an optional fraction and exponent. Spaces, "inf", "nan", hex,
// trailing junk, a fraction where a whole number is wanted and anything outside the caller's
// range are refused with a reason that quotes the text, e.g. `"inf" is not a finite number`.

#include <string>

// A whole number within [min, max].
bool parseWholeNumber(const std::string& text, long long min, long long max, long long& out,
                      std::string& why);
// A finite number within [min, max].
bool parseRealNumber(const std::string& text, double min, double max, double& out, std::string& why);
