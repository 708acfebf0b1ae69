// Feeds arbitrary text to the --set-store line parser. An accepted line must name a key without
// '=' and, written to a store and dumped, come back as one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "StoreTools.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::KeyValueStore* store = [] {
        eng::setLogSink([](const std::string&) {});
        auto* s = new eng::KeyValueStore();
        if (!s->open(eng::KeyValueStore::kMemoryPath))
            std::abort();
        return s;
    }();
    const std::string line(reinterpret_cast<const char*>(data), size);
    StoreAssignment a;
    std::string error;
    if (!parseStoreAssignment(line, a, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (a.key.empty() || a.key.find('=') != std::string::npos)
        std::abort();
    if (!applyStoreAssignment(*store, a))
        std::abort();
    for (const auto& e : store->allEntries()) {
        std::string out = formatStoreEntry(e);
        if (out.find('\n') != std::string::npos)
            std::abort();
    }
    store->deleteValueForKey(a.key);
    return 0;
}
