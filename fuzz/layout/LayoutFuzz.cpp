// Layout files: parse, check and build the node tree; a malformed file must yield null, never crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

// Text nodes open one font per size and keep it for the process (the renderer's font cache); the
// font libraries' own allocations behind it are not what this target looks for.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\nleak:libSDL2_ttf\nleak:libfreetype\nleak:libharfbuzz\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::vector<unsigned char> bytes(data, data + size);
    eng::LayoutLoader::check(bytes, "fuzz.csb");
    eng::LayoutLoader::createNodeFromData(bytes, "fuzz.csb");
    eng::LayoutLoader::createTimelineFromData(bytes, "fuzz.csb");
    eng::AutoreleasePool::get().drain();
    // The cache keeps what a file sprite loaded for the process; each input starts without it.
    eng::TextureCache::get().removeAllTextures();
    return 0;
}
