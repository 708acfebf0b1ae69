// challengegen: designs the daily puzzles and writes "db/DailyChallenge.bin".
//
//   challengegen --config assets/db/typesChallenge.json --out DIR/db/DailyChallenge.bin
//                [--report FILE] [--from 2021] [--to 2030]
//
// One 208-byte record per day from January of --from to December of --to, in date order. The
// report lists per month the mean target and the share of the bot's games that reached it (design
// seeds and separate check seeds). Deterministic: the same inputs give the same bytes.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Puzzle.h"

using namespace challengegen;

int main(int argc, char** argv) {
    std::string config, out, report;
    int from = 2021, to = 2030;
    // Options are read in pairs, and the bound keeps argv[i + 1] in range. An unknown option is
    // skipped with its value, and a last option without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--config")
            config = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
        else if (a == "--report")
            report = argv[i + 1];
        else if (a == "--from")
            from = std::atoi(argv[i + 1]);
        else if (a == "--to")
            to = std::atoi(argv[i + 1]);
    }
    // atoi gives 0 for text that is no number, so such a --from or --to is caught by these bounds
    // too.
    if (config.empty() || out.empty() || from < 2000 || to < from || to > 2100) {
        std::fprintf(stderr,
                     "usage: challengegen --config FILE --out FILE [--report FILE] [--from Y] [--to Y]\n");
        return 2;
    }
    std::ifstream in(config);
    std::stringstream text;
    text << in.rdbuf();
    DrawConfig cfg;
    std::string error;
    // in is tested first, so an unreadable file is never parsed and the message falls back to
    // "cannot read".
    if (!in || !parseDrawConfig(text.str(), cfg, error)) {
        std::fprintf(stderr, "challengegen: %s: %s\n", config.c_str(), in ? error.c_str() : "cannot read");
        return 1;
    }
    // The list gets its full size and date order here, before the threads start: they write into
    // its elements, so it must not grow while they run.
    std::vector<DayPlan> days;
    for (int y = from; y <= to; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= daysInMonth(y, m); ++d) {
                DayPlan p;
                p.year = y;
                p.month = m;
                p.day = d;
                days.push_back(p);
            }
    // Days are independent; threads take every n-th day, so the result does not depend on them.
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    // t is captured by value because the loop changes it; the rest goes by reference, which holds
    // since the threads are joined in this function. With four threads, thread 1 plans days 1, 5,
    // 9 and so on, so no two write the same element, and cfg is only read.
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (size_t i = t; i < days.size(); i += threads)
                days[i] = planDay(days[i].year, days[i].month, days[i].day, cfg);
        });
    for (std::thread& th : pool) th.join();

    // The records follow each other in list order without a header or separators: the default ten
    // years make 3652 days, or 759616 bytes.
    std::vector<unsigned char> bytes(days.size() * 208);
    for (size_t i = 0; i < days.size(); ++i) writeRecord(days[i], bytes.data() + i * 208);
    std::ofstream o(out, std::ios::binary);
    o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!o) {
        std::fprintf(stderr, "challengegen: cannot write %s\n", out.c_str());
        return 1;
    }

    // Figures: per month and overall.
    std::string lines = "month  days  mean-target  min  max  reached(design)  reached(check)\n";
    long allReached = 0, allCheck = 0;
    // The loop header has no step: j runs to the first day of the next month and i jumps there at
    // the end, which relies on the date order. The first day matches itself, so n is at least 1
    // and can be divided by.
    for (size_t i = 0; i < days.size();) {
        size_t j = i;
        long sum = 0, reached = 0, check = 0;
        int lo = 1 << 30, hi = 0;
        while (j < days.size() && days[j].year == days[i].year && days[j].month == days[i].month) {
            sum += days[j].target;
            lo = std::min(lo, static_cast<int>(days[j].target));
            hi = std::max(hi, static_cast<int>(days[j].target));
            reached += days[j].reached;
            check += days[j].checkReached;
            ++j;
        }
        const long n = static_cast<long>(j - i);
        char buf[160];
        // The mean is an integer division and drops the fraction. The shares are out of all games:
        // a month of 31 days has 155 design and 93 check games.
        std::snprintf(buf, sizeof buf, "%04d-%02d  %2ld  %6ld  %5d  %5d  %5.1f%%  %5.1f%%\n", days[i].year,
                      days[i].month, n, sum / n, lo, hi, 100.0 * reached / (n * kDesignSeeds),
                      100.0 * check / (n * kCheckSeeds));
        lines += buf;
        allReached += reached;
        allCheck += check;
        i = j;
    }
    lines += "\nday         weekday  pattern    ice  top-level  target  design  check\n";
    static const char* kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (const DayPlan& p : days) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d  %s      %-9s  %3d  %9d  %6d  %d/%d     %d/%d\n",
                      p.year, p.month, p.day, kWeekdays[weekday(p.year, p.month, p.day)], p.pattern,
                      p.iceSquares, p.maxLevel, p.target, p.reached, kDesignSeeds, p.checkReached,
                      kCheckSeeds);
        lines += buf;
    }
    char total[160];
    // This line ends the report and is printed on the console as well, where its newline closes
    // the message.
    std::snprintf(total, sizeof total, "all  %zu days  reached(design) %.1f%%  reached(check) %.1f%%\n",
                  days.size(), 100.0 * allReached / (static_cast<double>(days.size()) * kDesignSeeds),
                  100.0 * allCheck / (static_cast<double>(days.size()) * kCheckSeeds));
    lines += total;
    if (!report.empty())
        std::ofstream(report) << lines;
    std::printf("challengegen: %zu days written to %s; %s", days.size(), out.c_str(), total);
    return 0;
}
