/*
 * Reverses and applies the XOR scrambling of asset bytes; XOR undoes itself, so decoding a
 * vok_DataEncode() result with a key of the same low byte restores the input.
 */
#include "ui/Base/DataDecode.h"

#include <cstring>

#ifndef CORVANTA_ASSET_KEY
#define CORVANTA_ASSET_KEY 0x5A
#endif

void vok_DataDecodeFun(const std::string& fileName, unsigned char* bytes, size_t& length, uint32_t key) {
    // The length test must come before the subtraction below, which would wrap round for a buffer
    // shorter than the trailer.
    if (!bytes || length < kScrambleTrailerLength)
        return;
    if (std::memcmp(bytes + length - kScrambleTrailerLength, kScrambleTrailer, kScrambleTrailerLength) != 0)
        return;
    length -= kScrambleTrailerLength;
    const unsigned char k = static_cast<unsigned char>(key & 0xFF);
    for (size_t i = 0; i < length; ++i) bytes[i] ^= k;
}

std::vector<unsigned char> vok_DataEncode(const std::vector<unsigned char>& plain, uint32_t key) {
    std::vector<unsigned char> out(plain);
    const unsigned char k = static_cast<unsigned char>(key & 0xFF);
    for (auto& b : out) b ^= k;
    out.insert(out.end(), kScrambleTrailer, kScrambleTrailer + kScrambleTrailerLength);
    return out;
}

uint32_t assetDecodeKey() {
    return static_cast<uint32_t>(CORVANTA_ASSET_KEY);
}
