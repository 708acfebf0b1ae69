/*
 * Feeds tables of texts to the two number parsers and checks that a text is either taken whole or
 * refused with a reason. Both parsers take the text, an inclusive range, a place for the value and
 * a place for the reason, and return whether the text was accepted. The tests rely on two
 * promises: a refused text leaves the value untouched, and the reason stays short however long the
 * text is.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "NumberParse.h"

namespace {

// One text with its allowed range and the expected outcome; value counts for accepted texts and
// reason for refused ones.
struct WholeCase {
    const char* text;
    long long min, max;
    bool ok;
    long long value;     // when ok
    const char* reason;  // a part of the reason when refused
};

void PrintTo(const WholeCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// Both ends of the long long range are accepted, and one more than the maximum must be refused
// instead of wrapping round. Leading zeros stay decimal, so 007 is 7. The text 1e3 is a number,
// but it is refused as not whole even though its value would be.
const WholeCase kWhole[] = {
    {"0", 0, 10, true, 0, ""},
    {"10", 0, 10, true, 10, ""},
    {"+7", 0, 10, true, 7, ""},
    {"-3", -5, 5, true, -3, ""},
    {"007", 0, 10, true, 7, ""},
    {"9223372036854775807", LLONG_MIN, LLONG_MAX, true, LLONG_MAX, ""},
    {"-9223372036854775808", LLONG_MIN, LLONG_MAX, true, LLONG_MIN, ""},
    {"", 0, 10, false, 0, "empty"},
    {"11", 0, 10, false, 0, "\"11\" is out of range (0 to 10)"},
    {"-1", 0, 10, false, 0, "out of range"},
    {"9223372036854775808", LLONG_MIN, LLONG_MAX, false, 0, "out of range"},
    {"1.5", 0, 10, false, 0, "\"1.5\" is not a whole number"},
    {"1e3", 0, 10000, false, 0, "not a whole number"},
    {"12x", 0, 100, false, 0, "\"12x\" is not a number"},
    {" 1", 0, 10, false, 0, "not a number"},
    {"1 ", 0, 10, false, 0, "not a number"},
    {"0x10", 0, 100, false, 0, "not a number"},
    {"+", 0, 10, false, 0, "not a number"},
    {"--1", -10, 10, false, 0, "not a number"},
    {"inf", 0, 10, false, 0, "not a number"},
};

class WholeNumbers : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumbers, AreReadWholeOrRefusedWithAReason) {
    const WholeCase& c = GetParam();
    // No row expects this number, so finding it afterwards proves that a refusal wrote nothing.
    long long v = -12345;
    std::string why;
    EXPECT_EQ(parseWholeNumber(c.text, c.min, c.max, v, why), c.ok) << why;
    if (c.ok) {
        EXPECT_EQ(v, c.value);
    } else {
        EXPECT_EQ(v, -12345) << "a refused text leaves the value alone";
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WholeNumbers, ::testing::ValuesIn(kWhole));

struct RealCase {
    const char* text;
    double min, max;
    bool ok;
    double value;
    const char* reason;
};

void PrintTo(const RealCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// Spellings of infinity and nan get a reason of their own, unlike in the table of whole numbers,
// where inf is simply not a number. Hexadecimal, a decimal comma and spaces at either end are
// refused, as is an exponent without digits. 1e999 is too large for a double and must be reported
// as out of range, not as infinite.
const RealCase kReal[] = {
    {"0", 0, 10, true, 0, ""},
    {"2.5", 0, 10, true, 2.5, ""},
    {".5", 0, 10, true, 0.5, ""},
    {"5.", 0, 10, true, 5, ""},
    {"+1e1", 0, 10, true, 10, ""},
    {"-1.25E-1", -1, 1, true, -0.125, ""},
    {"10000000", 0, 1e7, true, 1e7, ""},
    {"inf", 0, 1e7, false, 0, "\"inf\" is not a finite number"},
    {"-inf", -1e7, 1e7, false, 0, "not a finite number"},
    {"Infinity", 0, 1e7, false, 0, "not a finite number"},
    {"nan", 0, 1e7, false, 0, "\"nan\" is not a finite number"},
    {"NAN", 0, 1e7, false, 0, "not a finite number"},
    {"1e999", 0, 1e300, false, 0, "out of range"},
    {"10000001", 0, 1e7, false, 0, "\"10000001\" is out of range (0 to 10000000)"},
    {"-0.5", 0, 10, false, 0, "out of range"},
    {"", 0, 10, false, 0, "empty"},
    {"1s", 0, 10, false, 0, "\"1s\" is not a number"},
    {"1,5", 0, 10, false, 0, "not a number"},
    {"0x1p3", 0, 10, false, 0, "not a number"},
    {" 2", 0, 10, false, 0, "not a number"},
    {"2 ", 0, 10, false, 0, "not a number"},
    {".", 0, 10, false, 0, "not a number"},
    {"1e", 0, 10, false, 0, "not a number"},
    {"e5", 0, 10, false, 0, "not a number"},
    {"1e+", 0, 10, false, 0, "not a number"},
};

class RealNumbers : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealNumbers, AreReadFiniteOrRefusedWithAReason) {
    const RealCase& c = GetParam();
    double v = -12345;
    std::string why;
    EXPECT_EQ(parseRealNumber(c.text, c.min, c.max, v, why), c.ok) << why;
    if (c.ok) {
        // The comparison allows for the last few bits, since decimal fractions need not be exact
        // in binary.
        EXPECT_DOUBLE_EQ(v, c.value);
    } else {
        EXPECT_DOUBLE_EQ(v, -12345) << "a refused text leaves the value alone";
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RealNumbers, ::testing::ValuesIn(kReal));

TEST(NumberParse, ALongTextIsQuotedShort) {
    double v = 0;
    std::string why;
    // The x at the end makes the text of 501 characters invalid. A reason that quoted it in full
    // could not stay under 100 characters.
    ASSERT_FALSE(parseRealNumber(std::string(500, '7') + "x", 0, 1, v, why));
    EXPECT_LT(why.size(), 100u) << why;
}

}  // namespace
