// Feeds arbitrary text as the stored count of today's rating prompts. Whatever it holds, the count
// read is never negative, comes only from a text with a count section, and a text written the way
// the prompt writes it reads back as its count.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "home/RateDataMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const int year = 1900 + data[0] * 2;
    const int yday = data[1] + (data[2] & 1) * 256;
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    const int n = RateDataMgr::timesTodayFrom(text, year, yday);
    if (n < 0 || (n > 0 && text.find(';') == std::string::npos))
        std::abort();
    const int count = static_cast<int>(size % 1000) + 1;
    char written[64];
    std::snprintf(written, sizeof written, "%d-%d;%d", year, yday, count);
    if (RateDataMgr::timesTodayFrom(written, year, yday) != count)
        std::abort();
    if (RateDataMgr::timesTodayFrom(written, year, yday + 1) != 0)
        std::abort();
    return 0;
}
