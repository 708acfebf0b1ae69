// Arbitrary bytes as a line of text: decoding gives code points that encode back to valid UTF-8
// (decoding that again changes nothing), the runs cover the line in order without gaps, and the
// visual order is a permutation of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/TextRuns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace text = eng::text;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u32string line = text::decode(bytes);
    const std::string utf8 = text::encode(line);
    if (text::decode(utf8) != line)
        std::abort();
    const text::LineRuns runs = text::itemize(line, [](uint32_t cp, text::Script s, int prev) {
        return static_cast<int>((cp + static_cast<uint32_t>(s)) % 3) + (prev > 5 ? 1 : 0);
    });
    size_t at = 0;
    for (const text::Run& r : runs.runs) {
        if (r.start != at || r.end <= r.start)
            std::abort();
        at = r.end;
    }
    if (at != line.size())
        std::abort();
    const std::vector<size_t> order = text::visualOrder(runs.runs);
    std::vector<bool> seen(runs.runs.size(), false);
    for (size_t i : order) {
        if (i >= seen.size() || seen[i])
            std::abort();
        seen[i] = true;
    }
    return 0;
}
