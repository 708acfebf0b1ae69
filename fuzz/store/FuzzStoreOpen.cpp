// Opens arbitrary bytes as the store file (and, when the last byte says so, a part of them as its
// write-ahead log), then uses the store. No file may crash it; reading it for a dump must leave the
// bytes as they were and find each key once; and whatever was there, the store that results must
// take a value and give it back.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "support/kit/Files.h"
#include "support/kit/TempDir.h"

namespace {

// A private folder for the run's files (memory-backed when there is one: every run syncs the
// store to disk), removed when the fuzzer exits.
const std::string& scratchDir() {
    static const kit::TempDir dir("fuzz-store", ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "");
    if (!dir.ok())
        std::abort();
    return dir.path();
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    if (!kit::writeFile(path, data, size))
        std::abort();
}

// Every run starts from an empty folder: the store, its side files and the copies moved aside.
void clearDir(const std::string& dir) {
    kit::removeTree(dir);
    if (!kit::makeDirs(dir))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string dir = scratchDir();
    clearDir(dir);
    const std::string path = dir + "/corvanta.db";

    // An input ending in an odd byte is a store and its write-ahead log: the byte before it says
    // where the log starts, in 512-byte steps (a page of the store is a multiple of 512).
    size_t mainSize = size;
    if (size >= 2 && (data[size - 1] & 1)) {
        mainSize = std::min<size_t>(512u * data[size - 2], size - 2);
        writeFile(path + "-wal", data + mainSize, size - 2 - mainSize);
    }
    writeFile(path, data, mainSize);

    // --dump-store's read: nothing it does may change the file or its log.
    const std::string before = kit::readFile(path), walBefore = kit::readFile(path + "-wal");
    eng::KeyValueStore::FileContents contents = eng::KeyValueStore::readFile(path);
    if (!contents.found || kit::readFile(path) != before || kit::readFile(path + "-wal") != walBefore)
        std::abort();
    for (size_t i = 1; i < contents.entries.size(); ++i)
        if (!(contents.entries[i - 1].key < contents.entries[i].key))
            std::abort();

    eng::KeyValueStore store;
    if (!store.open(path))
        std::abort();
    for (const auto& e : store.allEntries()) {
        store.getStringForKey(e.key);
        store.getInt64ForKey(e.key);
        store.getFloatForKey(e.key);
    }
    store.getIntegerForKey("bestScore", 3);
    if (!store.setIntegerForKey("fuzz", 7) || store.getIntegerForKey("fuzz") != 7)
        std::abort();
    store.close();
    clearDir(dir);
    return 0;
}
