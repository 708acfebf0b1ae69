#include "AppOptions.h"

#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace {
bool parseDouble(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s;
}
bool parseLong(const char* s, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return end && *end == '\0' && end != s;
}
}  // namespace

const char* appUsage() {
    return "usage: corvanta [options]\n"
           "  --headless              no window; render offscreen\n"
           "  --seconds S             run S seconds of game time, then quit\n"
           "  --frames N              run N frames, then quit\n"
           "  --autoplay              a bot plays through the touch path until game over\n"
           "  --autoplay-games N      the bot plays N games in a row (\"Play again\"), one line each\n"
           "  --seed N                seed of the game's random numbers\n"
           "  --clock SECONDS         start the wall clock at this Unix time and run it on game time\n"
           "  --data-dir DIR          where the player's store lives\n"
           "  --assets DIR            asset folder (default: the generated one)\n"
           "  --screenshot FILE       write the last frame as PNG\n"
           "  --platform stub|jvm|none\n"
           "  --script FILE           feed an input script\n"
           "  --events FILE           append every broadcast event to FILE\n"
           "  --dump-store            print the store and exit\n"
           "  --set-store KEY=TYPE:VALUE  write a value before start (repeatable)\n"
           "  --validate-assets       check every asset the game names, then exit\n"
           "  --window WxH            window frame size (default 360x780)\n"
           "  --log LEVEL             error, warning, info (default) or trace\n";
}

bool parseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (!std::strcmp(a, "--headless")) {
            o.headless = true;
        } else if (!std::strcmp(a, "--autoplay")) {
            o.autoplay = true;
        } else if (!std::strcmp(a, "--autoplay-games")) {
            if (!value(v))
                return false;
            long n;
            if (!parseLong(v, n) || n < 1 || n > 100000000L) {
                error = "--autoplay-games takes a whole number from 1 to 100000000";
                return false;
            }
            o.autoplayGames = n;
            o.autoplay = true;
        } else if (!std::strcmp(a, "--dump-store")) {
            o.dumpStore = true;
        } else if (!std::strcmp(a, "--validate-assets")) {
            o.validateAssets = true;
        } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            o.help = true;
        } else if (!std::strcmp(a, "--seconds")) {
            if (!value(v))
                return false;
            if (!parseDouble(v, o.seconds) || o.seconds < 0) {
                error = "--seconds takes a non-negative number";
                return false;
            }
        } else if (!std::strcmp(a, "--frames")) {
            if (!value(v))
                return false;
            if (!parseLong(v, o.frames) || o.frames < 0) {
                error = "--frames takes a non-negative whole number";
                return false;
            }
        } else if (!std::strcmp(a, "--seed")) {
            if (!value(v))
                return false;
            long s;
            if (!parseLong(v, s) || s < 0 || s > 0xFFFFFFFFL) {
                error = "--seed takes a whole number from 0 to 4294967295";
                return false;
            }
            o.seed = static_cast<unsigned>(s);
            o.seedGiven = true;
        } else if (!std::strcmp(a, "--clock")) {
            if (!value(v))
                return false;
            long c;
            if (!parseLong(v, c) || c < 0) {
                error = "--clock takes a Unix time in seconds";
                return false;
            }
            o.clock = c;
            o.clockGiven = true;
        } else if (!std::strcmp(a, "--data-dir")) {
            if (!value(v))
                return false;
            o.dataDir = v;
        } else if (!std::strcmp(a, "--assets")) {
            if (!value(v))
                return false;
            o.assetsDir = v;
        } else if (!std::strcmp(a, "--screenshot")) {
            if (!value(v))
                return false;
            o.screenshot = v;
        } else if (!std::strcmp(a, "--platform")) {
            if (!value(v))
                return false;
            o.platform = v;
            if (o.platform != "stub" && o.platform != "jvm" && o.platform != "none") {
                error = "--platform takes stub, jvm or none";
                return false;
            }
        } else if (!std::strcmp(a, "--log")) {
            if (!value(v))
                return false;
            eng::LogLevel level;
            if (!eng::parseLogLevel(v, level)) {
                error = "--log takes error, warning, info or trace";
                return false;
            }
            o.logLevel = v;
        } else if (!std::strcmp(a, "--script")) {
            if (!value(v))
                return false;
            o.script = v;
        } else if (!std::strcmp(a, "--events")) {
            if (!value(v))
                return false;
            o.eventsFile = v;
        } else if (!std::strcmp(a, "--set-store")) {
            if (!value(v))
                return false;
            o.setStore.push_back(v);
        } else if (!std::strcmp(a, "--window")) {
            if (!value(v))
                return false;
            int w = 0, h = 0;
            if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--window takes WIDTHxHEIGHT, e.g. 360x780";
                return false;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else {
            error = std::string("unknown option ") + a;
            return false;
        }
    }
    return true;
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg)
        return std::string(xdg) + "/corvanta";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share/corvanta";
    return ".corvanta";
}
