// Bitmap font text: any bytes must parse or be refused with the line of the fault, never crash.

#include <cstdint>
#include <string>

#include "render/BMFontData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::BMFontData font;
    std::string error;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!font.parse(text, error) && error.empty())
        __builtin_trap();
    eng::decodeUtf8(text);
    return 0;
}
