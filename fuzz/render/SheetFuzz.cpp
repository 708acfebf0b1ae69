// Sprite sheet documents: any bytes must load or be refused with a log line, never crash.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {
std::string sheetDir() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/fuzz-sheet-XXXXXX";
        const char* made = mkdtemp(tmpl);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        eng::setLogSink([](const std::string&) {});
        eng::FileUtils::get().setAssetRoots({sheetDir()});
        return true;
    }();
    (void)once;
    std::string path = sheetDir() + "/s.plist";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    eng::SpriteFrameCache::get().addSpriteFramesWithFile("s.plist");
    eng::SpriteFrameCache::get().removeAll();
    eng::TextureCache::get().removeAllTextures();
    eng::AutoreleasePool::get().drain();
    return 0;
}
