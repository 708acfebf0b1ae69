/*
 * Runs one table of inputs through both the free split and GameData::split, holding the two to
 * identical results, then checks that numberText puts integers into formats both short and long.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/NumberText.h"
#include "data/split.h"

namespace {

struct SplitCase {
    const char* text;
    const char* delimiter;
    // Empty pieces count, so n delimiters found give n + 1 pieces: "a,b," has two commas and ends
    // with an empty third piece.
    std::vector<std::string> pieces;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, KeepsEveryPieceBetweenDelimiters) {
    EXPECT_EQ(split(GetParam().text, GetParam().delimiter), GetParam().pieces);
    EXPECT_EQ(GameData::split(GetParam().text, GetParam().delimiter), GetParam().pieces);
}

// Matching goes left to right and resumes after the whole delimiter, so "a:::b" is cut at its
// first two colons and keeps ":b". In the multi-byte row the escape \x8f ends only because y is no
// hex digit; a letter from a to f there would extend it.
INSTANTIATE_TEST_SUITE_P(Table, Split,
                         ::testing::Values(SplitCase{"a,b,c", ",", {"a", "b", "c"}}, SplitCase{"", ",", {""}},
                                           SplitCase{"abc", ",", {"abc"}}, SplitCase{",", ",", {"", ""}},
                                           SplitCase{"a,,b", ",", {"a", "", "b"}},
                                           SplitCase{"a,b,", ",", {"a", "b", ""}},
                                           SplitCase{",a", ",", {"", "a"}},
                                           // a delimiter of several characters, and one that overlaps itself
                                           SplitCase{"1::2::3", "::", {"1", "2", "3"}},
                                           SplitCase{"a:::b", "::", {"a", ":b"}},
                                           // multi-byte delimiters as the stored cup list uses them
                                           SplitCase{"x\xe2\x95\x8fy", "\xe2\x95\x8f", {"x", "y"}},
                                           // an empty delimiter cannot split
                                           SplitCase{"abc", "", {"abc"}}));

}  // namespace

namespace {

TEST(NumberTextTest, WritesItsNumbersIntoNamesOfAnyLength) {
    EXPECT_EQ(numberText("reward_%d.png", 12), "reward_12.png");
    EXPECT_EQ(numberText("%d/%d", -3, 40), "-3/40");
    // The expected result is 202 characters, 200 from the name and two from "_7".
    const std::string longName(200, 'x');
    EXPECT_EQ(numberText((longName + "_%d").c_str(), 7), longName + "_7")
        << "nothing is cut at a buffer's end";
}

}  // namespace
