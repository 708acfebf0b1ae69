// Sprite sheet documents: any bytes must load or be refused with a log line, never crash.

#include <cstdint>
#include <string>

#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/kit/Files.h"
#include "support/kit/TempDir.h"

namespace {
// The static folder lasts until the process exits, so each run writes over the same file instead
// of making a folder of its own.
const std::string& sheetDir() {
    static const kit::TempDir dir("fuzz-sheet");
    return dir.path();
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
    if (!kit::writeFile(path, data, size))
        return 0;
    // The bare name is enough because sheetDir() was set as the asset root on the first run.
    eng::SpriteFrameCache::get().addSpriteFramesWithFile("s.plist");
    // The caches outlive a run, so they are emptied here to keep one input's frames and textures
    // from reaching the next.
    eng::SpriteFrameCache::get().removeAll();
    eng::TextureCache::get().removeAllTextures();
    eng::AutoreleasePool::get().drain();
    return 0;
}
