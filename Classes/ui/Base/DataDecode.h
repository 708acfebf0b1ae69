#pragma once
// The asset decode routine installed on the file reader at launch. A file that ends with the
// 12-byte trailer "dataencrypto" is scrambled: the trailer is dropped and every other byte is
// XORed with the low byte of the key. Any other file is left as it is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr const char kScrambleTrailer[] = "dataencrypto";
constexpr size_t kScrambleTrailerLength = 12;

// Decodes in place; `length` shrinks by the trailer when it is present.
void vok_DataDecodeFun(const std::string& fileName, unsigned char* bytes, size_t& length, uint32_t key);

// The inverse, used by the build's scrambling step: XOR with the key's low byte, then the trailer.
std::vector<unsigned char> vok_DataEncode(const std::vector<unsigned char>& plain, uint32_t key);

// The key the game was built with.
uint32_t assetDecodeKey();
