// Loading a layout of 200 nodes with a timeline: parse + build, parse only, and the timeline alone.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"

namespace {

// 20 panels of 9 children (buttons, sprites, text, images) plus the root: 201 nodes, and a timeline
// with a track on every panel.
std::vector<unsigned char> makeLayout() {
    std::ostringstream o;
    // The JSON is assembled by hand, so nesting is kept by the literals: each panel opens its own
    // children array and the loop's last write closes it. A new kind of child must close its own
    // object.
    o << R"({"version":1,"root":{"kind":"Node","name":"root","size":[720,1280],"children":[)";
    for (int p = 0; p < 20; ++p) {
        // A separator goes before each element except the first, since JSON allows no trailing
        // comma.
        if (p)
            o << ",";
        // Panels are 60 high and stacked 62 apart, so a gap of 2 stays between them: panel_1
        // starts at 62 and panel_19 at 1178, which still fits the root's 1280.
        o << R"({"kind":"Panel","name":"panel_)" << p << R"(","size":[700,60],"position":[10,)" << p * 62
          << R"(],"children":[)";
        for (int c = 0; c < 9; ++c) {
            if (c)
                o << ",";
            // With c from 0 to 8 this gives three buttons (0, 4, 8) and two each of sprites, plain
            // nodes and image views per panel.
            switch (c % 4) {
                case 0:
                    o << R"({"kind":"Button","name":"btn_)" << c
                      << R"(","normal":"b.png","pressed":"b_on.png","size":[60,60],"position":[)" << c * 70
                      << ",30]}";
                    break;
                case 1:
                    o << R"({"kind":"Sprite","name":"icon_)" << c << R"(","frame":"icon.png","position":[)"
                      << c * 70 << ",30]}";
                    break;
                case 2:
                    o << R"({"kind":"Node","name":"n_)" << c << R"(","position":[)" << c * 70
                      << ",30],\"percentPosition\":[0.5,0.5]}";
                    break;
                default:
                    o << R"({"kind":"ImageView","name":"img_)" << c
                      << R"(","frame":"img.png","size":[40,40]})";
                    break;
            }
        }
        o << "]}";
    }
    // The two animations meet at frame 20 and end at the duration, 40; the keys written below sit
    // on the same frames, so these numbers have to change together.
    o << R"(]},"timeline":{"fps":60,"duration":40,"animations":[{"name":"get","start":0,"end":20},
        {"name":"out","start":20,"end":40}],"events":[{"frame":20,"name":"show_end"},{"frame":40,"name":"finish"}],"tracks":[)";
    for (int p = 0; p < 20; ++p) {
        if (p)
            o << ",";
        // The track finds its target by name, so this must match the panel names written above.
        // Child names such as btn_0 repeat in every panel and would be ambiguous here.
        o << R"({"node":"panel_)" << p << R"(","property":"scale","keys":[{"frame":0,"value":[0.5,0.5]},
            {"frame":20,"value":[1,1]},{"frame":40,"value":[0,0]}]})";
    }
    o << "]}}";
    std::string s = o.str();
    return std::vector<unsigned char>(s.begin(), s.end());
}

void quiet() {
    eng::setLogSink([](const std::string&) {});
}

void BM_LoadLayout200WithTimeline(benchmark::State& state) {
    quiet();
    auto bytes = makeLayout();
    for (auto _ : state) {
        // Declared inside the loop so that each pass starts with an empty reference and drops its
        // timeline at the end.
        eng::RefPtr<eng::Timeline> t;
        eng::Node* root = eng::LayoutLoader::createNodeWithTimeline(bytes, "bench.csb", t);
        benchmark::DoNotOptimize(root);
        benchmark::DoNotOptimize(t.get());
        // Nodes left to the pool would otherwise pile up over the iterations. The drain is inside
        // the timed loop, so its cost is part of the figure, and root must not be used after it.
        eng::AutoreleasePool::get().drain();
    }
    // Counted after the loop, so this extra parse is not timed.
    state.counters["nodes"] = static_cast<double>(eng::LayoutLoader::check(bytes, "bench.csb").nodeCount);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadLayout200WithTimeline)->Unit(benchmark::kMicrosecond);

// Takes the same bytes as the load benchmark but creates no nodes, so the difference between the
// two figures approximates the cost of building.
void BM_CheckLayout200(benchmark::State& state) {
    quiet();
    auto bytes = makeLayout();
    for (auto _ : state) benchmark::DoNotOptimize(eng::LayoutLoader::check(bytes, "bench.csb"));
}
BENCHMARK(BM_CheckLayout200)->Unit(benchmark::kMicrosecond);

}  // namespace
