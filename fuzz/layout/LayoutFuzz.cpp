// Layout files: parse, check and build the node tree; a malformed file must yield null, never crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"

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
    return 0;
}
