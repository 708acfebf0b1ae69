// activitygen: designs the activity levels and writes "db/ActivityConfig_<id>.txt".
//
//   activitygen --config assets/db/typesActivity.json --out DIR/db [--report FILE] [--seasons 24]
//
// Four designs of 80 levels, one per quarter of the year; season id n (1 = the first quarter of
// 2025, as db/acticity.json numbers them) gets the design of its quarter. Every level is played by
// the bot on check seeds of its own; the report lists each level's goal and the share of check
// games that won it. A level that no check game wins fails the run. Deterministic: the same inputs
// give the same files.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Level.h"

using namespace activitygen;

int main(int argc, char** argv) {
    std::string config, out, report;
    int seasons = 24;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--config")
            config = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
        else if (a == "--report")
            report = argv[i + 1];
        else if (a == "--seasons")
            seasons = std::atoi(argv[i + 1]);
    }
    if (config.empty() || out.empty() || seasons < 1 || seasons > 400) {
        std::fprintf(stderr, "usage: activitygen --config FILE --out DIR [--report FILE] [--seasons N]\n");
        return 2;
    }
    std::ifstream in(config);
    std::stringstream text;
    text << in.rdbuf();
    DrawConfig cfg;
    std::string error;
    if (!in || !parseDrawConfig(text.str(), cfg, error)) {
        std::fprintf(stderr, "activitygen: %s: %s\n", config.c_str(), in ? error.c_str() : "cannot read");
        return 1;
    }
    std::vector<LevelPlan> plans(static_cast<size_t>(kThemes * kLevels));
    // Levels are independent; threads take every n-th level, so the result does not depend on them.
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (size_t i = t; i < plans.size(); i += threads)
                plans[i] = planLevel(static_cast<int>(i) / kLevels, static_cast<int>(i) % kLevels + 1, cfg);
        });
    for (std::thread& th : pool) th.join();

    std::vector<std::string> files(kThemes);
    for (size_t i = 0; i < plans.size(); ++i) files[i / kLevels] += levelRecord(plans[i]);
    for (int id = 1; id <= seasons; ++id) {
        const std::string path = out + "/ActivityConfig_" + std::to_string(id) + ".txt";
        std::ofstream o(path, std::ios::binary);
        o << files[static_cast<size_t>((id - 1) % kThemes)];
        if (!o) {
            std::fprintf(stderr, "activitygen: cannot write %s\n", path.c_str());
            return 1;
        }
    }

    static const char* kThemeNames[] = {"winter (Jan-Mar)", "spring (Apr-Jun)", "summer (Jul-Sep)",
                                        "autumn (Oct-Dec)"};
    std::string lines;
    int unwon = 0;
    long wins = 0, games = 0;
    for (int th = 0; th < kThemes; ++th) {
        lines += std::string("design ") + std::to_string(th + 1) + ", " + kThemeNames[th] + "\n";
        lines += "level  step      diff  pattern  ice  gems  goal                      won\n";
        for (int l = 0; l < kLevels; ++l) {
            const LevelPlan& p = plans[static_cast<size_t>(th * kLevels + l)];
            std::string goal;
            if (p.type == 1) {
                goal = "score " + std::to_string(p.targetScore);
            } else {
                goal = "gems";
                for (const Target& t : p.targets)
                    goal += " " + std::to_string(t.count) + "x#" + std::to_string(t.file);
            }
            char buf[200];
            std::snprintf(buf, sizeof buf, "%5d  %-8s  %4.1f  %-7s  %3d  %4d  %-24s  %2d/%d  %5.1f%%\n",
                          p.level, p.step, p.difficulty, p.pattern, p.iceSquares, p.gemSquares, goal.c_str(),
                          p.checkWins, p.checkGames, 100.0 * p.checkWins / p.checkGames);
            lines += buf;
            unwon += p.checkWins == 0 ? 1 : 0;
            wins += p.checkWins;
            games += p.checkGames;
        }
        lines += "\n";
    }
    char total[200];
    std::snprintf(total, sizeof total,
                  "all  %d levels in %d designs  won %.1f%% of check games  levels never won: %d\n",
                  kThemes * kLevels, kThemes, 100.0 * wins / std::max(1L, games), unwon);
    lines += total;
    if (!report.empty())
        std::ofstream(report) << lines;
    std::printf("activitygen: %d season files written to %s; %s", seasons, out.c_str(), total);
    return unwon == 0 ? 0 : 1;
}
