#pragma once
// Text conversions at the Java boundary. Java strings are UTF-16; the game's texts are UTF-8 byte
// strings that may hold anything (remote text, stored text). Crossing goes through UTF-16 so no
// byte sequence can reach the VM in a form it misreads: invalid UTF-8 (stray continuation bytes,
// overlong forms, encoded surrogates, values above U+10FFFF, cut-off sequences) becomes U+FFFD, and
// an unpaired surrogate coming back from Java does too.

#include <string>

namespace eng {

namespace JniText {

std::u16string toUtf16(const std::string& utf8);
std::string toUtf8(const std::u16string& utf16);
// The text with every invalid sequence replaced, as it reads after a round trip through Java.
std::string sanitizeUtf8(const std::string& utf8);

}  // namespace JniText

}  // namespace eng
