// Opens arbitrary bytes as the store file (and, when the last byte says so, a part of them as its
// write-ahead log), then uses the store. No file may crash it; reading it for a dump must leave the
// bytes as they were and find each key once; and whatever was there, the store that results must
// take a value and give it back.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace {

void clearDir(const std::string& dir);

// A private folder for the run's files, removed when the fuzzer exits.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        // Memory-backed when there is one: every run syncs the store to disk.
        std::string tmpl =
            ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz-store-XXXXXX" : "/tmp/fuzz-store-XXXXXX";
        const char* made = mkdtemp(tmpl.data());
        if (!made)
            std::abort();
        path = made;
    }
    ~ScratchDir() {
        clearDir(path);
        ::rmdir(path.c_str());
    }
};

const std::string& scratchDir() {
    static const ScratchDir dir;
    return dir.path;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::string readFile(const std::string& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

// Every run starts from an empty folder: the store, its side files and the copies moved aside.
void clearDir(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            ::unlink((dir + "/" + name).c_str());
    }
    closedir(d);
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
    const std::string before = readFile(path), walBefore = readFile(path + "-wal");
    eng::KeyValueStore::FileContents contents = eng::KeyValueStore::readFile(path);
    if (!contents.found || readFile(path) != before || readFile(path + "-wal") != walBefore)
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
