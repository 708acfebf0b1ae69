// Writes and reads of the player's key-value store. Every set is its own synced transaction, so
// the write figures are bound by the disk's sync time: run on the disk the data directory uses
// (STORE_BENCH_DIR picks the folder, default $TMPDIR or /tmp).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "support/kit/TempDir.h"

namespace {

class BenchDir {
public:
    BenchDir()
        : path_(kit::makeTempDir("store-bench",
                                 std::getenv("STORE_BENCH_DIR") ? std::getenv("STORE_BENCH_DIR") : "")) {
        eng::setLogSink([](const std::string&) {});
    }
    ~BenchDir() {
        kit::removeTree(path_);
        eng::setLogSink(nullptr);
    }
    std::string file() const { return path_ + "/corvanta.db"; }
    bool ok() const { return !path_.empty(); }

private:
    std::string path_;
};

std::vector<std::string> makeKeys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("key_" + std::to_string(i));
    return keys;
}

const std::string kText(200, 'g');  // about the size of a saved game line

void BM_SetInteger(benchmark::State& state) {
    BenchDir dir;
    eng::KeyValueStore store;
    if (!dir.ok() || !store.open(dir.file()))
        return state.SkipWithError("cannot open a store");
    auto keys = makeKeys(100);
    int i = 0;
    for (auto _ : state) {
        if (!store.setIntegerForKey(keys[static_cast<size_t>(i % 100)], i))
            return state.SkipWithError("set failed");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInteger)->UseRealTime();

void BM_SetString200(benchmark::State& state) {
    BenchDir dir;
    eng::KeyValueStore store;
    if (!dir.ok() || !store.open(dir.file()))
        return state.SkipWithError("cannot open a store");
    auto keys = makeKeys(100);
    std::string text = kText;
    int i = 0;
    for (auto _ : state) {
        // A text equal to the stored one changes no page and costs no sync; vary it like a real save.
        const std::string n = std::to_string(i);
        text.replace(0, n.size(), n);
        if (!store.setStringForKey(keys[static_cast<size_t>(i % 100)], text))
            return state.SkipWithError("set failed");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kText.size()));
}
BENCHMARK(BM_SetString200)->UseRealTime();

// Reads from a store of state.range(0) keys (a player's store holds a few hundred).
void BM_GetInteger(benchmark::State& state) {
    BenchDir dir;
    eng::KeyValueStore store;
    if (!dir.ok() || !store.open(dir.file()))
        return state.SkipWithError("cannot open a store");
    const int n = static_cast<int>(state.range(0));
    auto keys = makeKeys(n);
    for (int i = 0; i < n; ++i) store.setIntegerForKey(keys[static_cast<size_t>(i)], i);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getIntegerForKey(keys[static_cast<size_t>(i++ % n)], -1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInteger)->Arg(100)->Arg(1000);

void BM_GetString200(benchmark::State& state) {
    BenchDir dir;
    eng::KeyValueStore store;
    if (!dir.ok() || !store.open(dir.file()))
        return state.SkipWithError("cannot open a store");
    auto keys = makeKeys(100);
    for (const auto& k : keys) store.setStringForKey(k, kText);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getStringForKey(keys[static_cast<size_t>(i++ % 100)]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetString200);

// Opening at launch: header, integrity check and schema check of a store of state.range(0) keys.
void BM_OpenExisting(benchmark::State& state) {
    BenchDir dir;
    {
        eng::KeyValueStore store;
        if (!dir.ok() || !store.open(dir.file()))
            return state.SkipWithError("cannot open a store");
        auto keys = makeKeys(static_cast<int>(state.range(0)));
        for (const auto& k : keys) store.setStringForKey(k, kText);
    }
    for (auto _ : state) {
        eng::KeyValueStore store;
        if (!store.open(dir.file()))
            return state.SkipWithError("open failed");
        benchmark::DoNotOptimize(store.isOpen());
    }
}
BENCHMARK(BM_OpenExisting)->Arg(500)->UseRealTime();

}  // namespace
