// Feeds arbitrary buffers to the asset decode routine. Beyond not crashing, the routine must either
// leave the buffer exactly as it was or drop the trailer and decode what the encoder would have
// produced from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/Base/DataDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the key so every key byte gets exercised.
    const uint32_t key = size > 0 ? 0xA5A50000u | data[0] : 0x5A;
    std::vector<unsigned char> buf(data, data + size);
    size_t length = buf.size();
    vok_DataDecodeFun("fuzz.png", buf.data(), length, key);

    const bool trailer =
        size >= kScrambleTrailerLength &&
        std::memcmp(data + size - kScrambleTrailerLength, kScrambleTrailer, kScrambleTrailerLength) == 0;
    if (!trailer) {
        if (length != size || (size > 0 && std::memcmp(buf.data(), data, size) != 0))
            std::abort();
        return 0;
    }
    if (length != size - kScrambleTrailerLength)
        std::abort();
    std::vector<unsigned char> plain(buf.begin(), buf.begin() + static_cast<long>(length));
    std::vector<unsigned char> again = vok_DataEncode(plain, key);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0)
        std::abort();
    return 0;
}
