// Armature files: parse (bones, motions, bone paths of tracks); a malformed file must be refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ArmatureCache.h"
#include "engine/AutoreleasePool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    std::string error;
    eng::ArmatureData* armature = eng::ArmatureCache::parse(bytes, "fuzz.ExportJson", error);
    if (armature) {
        for (const auto& b : armature->bones) armature->bonePath(b.name);
    }
    eng::AutoreleasePool::get().drain();
    return 0;
}
