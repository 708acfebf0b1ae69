// A cold start of the real binary, as a player gets it: from the process's start to the first frame
// of the first real screen (the tutorial game on a first run, home on a later one), read from the
// binary's own "first screen ... takes input" line. Each iteration starts a fresh process; the time
// reported is the binary's figure (manual time), and "beyond_splash" is the part of it that is not
// the splash's own timed preload (the game clock at that frame). Headless the game clock runs as fast
// as the machine goes, so there the whole figure is overhead and "beyond_splash" is all of it; the window
// cases need a display (run under scripts/with-xvfb.sh) and are skipped without one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/kit/BuildPaths.h"
#include "support/kit/Process.h"
#include "support/kit/TempDir.h"

namespace {

bool readTiming(const std::string& err, double& wall, double& game) {
    const std::string marker = "takes input ";
    const size_t at = err.find(marker);
    if (at == std::string::npos)
        return false;
    return std::sscanf(err.c_str() + at + marker.size(), "%lf s after the process started; game clock %lf",
                       &wall, &game) == 2;
}

void coldStart(benchmark::State& state, bool window, bool later) {
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under scripts/with-xvfb.sh");
        return;
    }
    double beyond = 0;
    for (auto _ : state) {
        kit::TempDir data("corvanta-bench-start");
        std::vector<std::string> args = {"--seconds", "2.5", "--data-dir", data.path(), "--lang", "en-US"};
        if (!window)
            args.insert(args.begin(), "--headless");
        if (later) {
            args.push_back("--set-store");
            args.push_back("toturialGuided=bool:true");
        }
        const kit::RunResult r = kit::run(kit::appBinary(), args);
        double wall = 0, game = 0;
        if (!r.exitedWith(0) || !readTiming(r.err, wall, game)) {
            state.SkipWithError(("no first-screen line: " + r.describe()).c_str());
            return;
        }
        state.SetIterationTime(wall);
        // Headless the clock does not wait for the wall: all of the figure is beyond the preload.
        beyond += window ? wall - game : wall;
    }
    state.counters["beyond_splash"] = benchmark::Counter(beyond, benchmark::Counter::kAvgIterations);
}

void BM_ColdStartHeadlessFirstRun(benchmark::State& s) {
    coldStart(s, false, false);
}
void BM_ColdStartHeadlessLaterRun(benchmark::State& s) {
    coldStart(s, false, true);
}
void BM_ColdStartWindowFirstRun(benchmark::State& s) {
    coldStart(s, true, false);
}
void BM_ColdStartWindowLaterRun(benchmark::State& s) {
    coldStart(s, true, true);
}

BENCHMARK(BM_ColdStartHeadlessFirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartHeadlessLaterRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartWindowFirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ColdStartWindowLaterRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
