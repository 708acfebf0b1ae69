/*
 * Checks the in-place decoding of scrambled file contents and its inverse, vok_DataEncode. A
 * scrambled buffer ends in a 12-byte text trailer; decoding drops it by lowering the length and
 * XORs the rest with the low byte of the key. A buffer without that exact ending must come back
 * unchanged, so plain and scrambled files can be read the same way.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ui/Base/DataDecode.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A literal's closing zero is not included, which is why the terminator case below spells out its
// bytes.
Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Runs the routine the way the file reader does and returns what it leaves.
Bytes decoded(Bytes buf, uint32_t key) {
    // The length goes in by reference and comes back as the decoded size; resize then cuts off the
    // trailer bytes still in the buffer.
    size_t length = buf.size();
    vok_DataDecodeFun("img/a.png", buf.data(), length, key);
    EXPECT_LE(length, buf.size());
    buf.resize(length);
    return buf;
}

TEST(DataDecode, TrailerIsDroppedAndTheRestXoredWithTheKeysLowByte) {
    const uint32_t key = 0xABCD12F0;  // only 0xF0 matters
    Bytes plain = {0x00, 0x0F, 0xF0, 0xFF, 'P', 'N', 'G'};
    Bytes scrambled;
    // With 0xF0, 0x0F becomes 0xFF and 0xF0 becomes 0x00.
    for (unsigned char b : plain) scrambled.push_back(static_cast<unsigned char>(b ^ 0xF0));
    for (char c : std::string("dataencrypto")) scrambled.push_back(static_cast<unsigned char>(c));

    size_t length = scrambled.size();
    vok_DataDecodeFun("a.png", scrambled.data(), length, key);
    EXPECT_EQ(length, plain.size());
    EXPECT_EQ(Bytes(scrambled.begin(), scrambled.begin() + static_cast<long>(length)), plain);
}

struct Unchanged {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    Bytes input;
};

// Buffers the routine must leave exactly as they are.
const Unchanged kUnchanged[] = {
    {"Empty", {}},
    {"ShorterThanTrailer", bytesOf("encrypto")},
    {"ElevenTrailerBytes", bytesOf("ataencrypto")},
    {"PlainText", bytesOf("{\"layout\": 1}")},
    {"TrailerNotAtTheEnd", bytesOf("xxdataencryptox")},
    {"TrailerWithTerminator", Bytes{'d', 'a', 't', 'a', 'e', 'n', 'c', 'r', 'y', 'p', 't', 'o', 0}},
    {"OtherCase", bytesOf("payloadDATAENCRYPTO")},
    {"OneByteOff", bytesOf("payloaddataencrypt0")},
};

// GoogleTest finds this by overload and prints the name in place of the raw struct.
void PrintTo(const Unchanged& c, std::ostream* os) {
    *os << c.name;
}

class DataDecodeUnchanged : public ::testing::TestWithParam<Unchanged> {};

TEST_P(DataDecodeUnchanged, BufferWithoutTheTrailerIsLeftAsItIs) {
    EXPECT_EQ(decoded(GetParam().input, 0x5A), GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(Buffers, DataDecodeUnchanged, ::testing::ValuesIn(kUnchanged),
                         [](const ::testing::TestParamInfo<Unchanged>& p) { return p.param.name; });

TEST(DataDecode, TrailerAloneDecodesToNothing) {
    EXPECT_TRUE(decoded(bytesOf("dataencrypto"), 0x5A).empty());
}

TEST(DataDecode, NullBufferIsIgnored) {
    size_t length = 40;
    vok_DataDecodeFun("a.png", nullptr, length, 0x5A);
    EXPECT_EQ(length, 40u);
}

TEST(DataDecode, EncodeThenDecodeGivesTheOriginalForEveryKeyByte) {
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<unsigned char>(i));
    // A plain text equal to the trailer checks that just one trailer is removed. Keys ending in 00
    // leave the bytes as they are and simply add the trailer.
    for (const Bytes& plain : {Bytes{}, bytesOf("x"), bytesOf("dataencrypto"), all}) {
        for (uint32_t key : {0u, 0x5Au, 0xFFu, 0x1234u, 0xFFFFFF00u}) {
            Bytes enc = vok_DataEncode(plain, key);
            ASSERT_EQ(enc.size(), plain.size() + kScrambleTrailerLength);
            EXPECT_EQ(decoded(enc, key), plain) << "key " << key << ", " << plain.size() << " bytes";
        }
    }
    // A scrambled file decoded with the wrong key keeps its length but not its bytes.
    EXPECT_NE(decoded(vok_DataEncode(bytesOf("hello"), 0x5A), 0x5B), bytesOf("hello"));
}

}  // namespace
