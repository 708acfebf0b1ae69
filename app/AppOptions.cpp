/*
 * Turns the command line into an AppOptions record and holds the help text, the check on the
 * screenshot path and the default data folder. Parsing goes through argv once, left to right, and
 * stops at the first bad option with one message in `error`; the number options share a helper so
 * that their messages read alike. Options taken as text, such as the ads mode and the log level,
 * are checked here but stored as text, and runApp passes them on later. The path check reads a
 * filled record, so it belongs after parsing.
 */
#include "AppOptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "NumberParse.h"
#include "engine/Log.h"
#include "platform/AdsMode.h"
#include "ui/lang/DeviceLocale.h"

namespace {

// The number options: the reason a value was refused, after what the option takes.
bool wholeOption(const char* option, const char* text, long long min, long long max, const char* takes,
                 long long& out, std::string& error) {
    std::string why;
    if (parseWholeNumber(text, min, max, out, why))
        return true;
    // The message joins three parts, so a bad --frames reads "--frames takes a whole number of
    // frames from 0 to 1000000000: " and then the parser's reason. `takes` is plain text that
    // nothing ties to `min` and `max`; change them together.
    error = std::string(option) + " takes " + takes + ": " + why;
    return false;
}

// WIDTHxHEIGHT, each side a whole number of pixels.
bool parseWindowSize(const std::string& text, int& w, int& h, std::string& error) {
    const char* takes = "WIDTHxHEIGHT, each from 64 to 8192 (e.g. 360x780)";
    // The split is at the first 'x', so "360x780" gives "360" and "780", and a second 'x' would
    // stay in the height text.
    size_t x = text.find('x');
    if (x == std::string::npos) {
        error = std::string("--window takes ") + takes + ": \"" + text + "\" has no 'x'";
        return false;
    }
    long long width = 0, height = 0;
    std::string why;
    // The width is tried first and the || stops there on failure, so `why` speaks of the first bad
    // side.
    if (!parseWholeNumber(text.substr(0, x), 64, 8192, width, why) ||
        !parseWholeNumber(text.substr(x + 1), 64, 8192, height, why)) {
        error = std::string("--window takes ") + takes + ": " + why;
        return false;
    }
    // The caller's values are written only once both sides have passed, and the limit of 8192
    // makes the casts to int lossless.
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

}  // namespace

// The text is one string literal joined from adjacent pieces, so the caller must not free it.
// Options, ranges and defaults are repeated here by hand and need changing along with the parser
// and AppOptions.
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
           "  --ads none|instant|overlay|fail|slow\n"
           "                          how the desktop answers ad requests (default: overlay in the\n"
           "                          window, instant headless)\n"
           "  --script FILE           feed an input script\n"
           "  --events FILE           append every broadcast event to FILE\n"
           "  --dump-store            print the store and exit\n"
           "  --set-store KEY=TYPE:VALUE  write a value before start (repeatable)\n"
           "  --validate-assets       check every asset the game names, then exit\n"
           "  --window WxH            window frame size (default 360x780)\n"
           "  --log LEVEL             error, warning, info (default) or trace\n"
           "  --lang CODE[-COUNTRY]   the device's language and country (default: the desktop's);\n"
           "                          without COUNTRY the language's usual one (de: de, en: us)\n";
}

// Options not given keep what `o` already held. After a false return `o` may be partly filled,
// since options before the bad one are already stored, so it should not be used to run. A repeated
// option overwrites its earlier value, except --set-store, which collects.
bool parseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option. It is taken whatever it looks like, even with a leading dash.
        // `a` still points at the option's own name for the messages.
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
            long long n = 0;
            if (!wholeOption(a, v, 1, 100000000LL, "a whole number from 1 to 100000000", n, error))
                return false;
            o.autoplayGames = static_cast<long>(n);
            // Asking for a number of games also turns the bot on, so --autoplay need not be given
            // as well.
            o.autoplay = true;
        } else if (!std::strcmp(a, "--dump-store")) {
            o.dumpStore = true;
        } else if (!std::strcmp(a, "--validate-assets")) {
            o.validateAssets = true;
        } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            // Only a flag is set and parsing goes on, so a bad option after --help still makes the
            // whole parse fail.
            o.help = true;
        } else if (!std::strcmp(a, "--seconds")) {
            if (!value(v))
                return false;
            std::string why;
            // Zero is the lowest value accepted because a negative one means no limit. runApp
            // turns seconds into frames, so 2 becomes 120 at 60 a second, and ignores them when
            // --frames is given too.
            if (!parseRealNumber(v, 0, kMaxSeconds, o.seconds, why)) {
                error = "--seconds takes a number of seconds from 0 to 10000000: " + why;
                return false;
            }
        } else if (!std::strcmp(a, "--frames")) {
            if (!value(v))
                return false;
            long long n = 0;
            if (!wholeOption(a, v, 0, kMaxFrames, "a whole number of frames from 0 to 1000000000", n, error))
                return false;
            o.frames = static_cast<long>(n);
        } else if (!std::strcmp(a, "--seed")) {
            if (!value(v))
                return false;
            long long s = 0;
            if (!wholeOption(a, v, 0, 0xFFFFFFFFLL, "a whole number from 0 to 4294967295", s, error))
                return false;
            o.seed = static_cast<unsigned>(s);
            // The flag tells a given seed of 0 from no seed at all, as the field's default is 0
            // too.
            o.seedGiven = true;
        } else if (!std::strcmp(a, "--clock")) {
            if (!value(v))
                return false;
            if (!wholeOption(a, v, 0, kMaxClock, "a Unix time in whole seconds (up to the year 9999)",
                             o.clock, error))
                return false;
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
        } else if (!std::strcmp(a, "--ads")) {
            if (!value(v))
                return false;
            AdsMode mode;
            // `mode` serves only to test the word; the text itself is kept, because an empty
            // string must still mean that no mode was chosen.
            if (!parseAdsMode(v, mode)) {
                error = "--ads takes none, instant, overlay, fail or slow";
                return false;
            }
            o.ads = v;
        } else if (!std::strcmp(a, "--log")) {
            if (!value(v))
                return false;
            eng::LogLevel level;
            if (!eng::parseLogLevel(v, level)) {
                error = "--log takes error, warning, info or trace";
                return false;
            }
            o.logLevel = v;
        } else if (!std::strcmp(a, "--lang")) {
            if (!value(v))
                return false;
            std::string language, country;
            if (!DeviceLocale::parseTag(v, language, country)) {
                error = "--lang takes CODE[-COUNTRY], e.g. ru, zh-TW or pt-BR";
                return false;
            }
            o.lang = v;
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
            // Entries are kept in command-line order, and their KEY=TYPE:VALUE form is not looked
            // at here.
            o.setStore.push_back(v);
        } else if (!std::strcmp(a, "--window")) {
            if (!value(v))
                return false;
            int w = 0, h = 0;
            if (!parseWindowSize(v, w, h, error))
                return false;
            o.windowWidth = w;
            o.windowHeight = h;
        } else {
            error = std::string("unknown option ") + a;
            return false;
        }
    }
    return true;
}

bool checkOutputPaths(const AppOptions& o, std::string& error) {
    if (o.screenshot.empty())
        return true;
    const std::string& path = o.screenshot;
    size_t slash = path.find_last_of('/');
    // "shot.png" gives ".", "/shot.png" gives "/" and "out/shot.png" gives "out". The root needs
    // its own case because cutting at position 0 would leave an empty name.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat st {};
    // Without a slash, npos + 1 wraps to 0, which cannot equal the size of a path known not to be
    // empty. A failing stat is fine here, since the picture usually does not exist yet.
    if (slash + 1 == path.size() || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        error = "--screenshot " + path + ": names a folder, not a file";
        return false;
    }
    if (::stat(folder.c_str(), &st) != 0) {
        error = "--screenshot " + path + ": the folder " + folder +
                (errno == ENOENT ? std::string(" does not exist")
                                 : " cannot be reached (" + std::string(std::strerror(errno)) + ")");
        return false;
    }
    // Catches "out/shot.png" where "out" is a plain file: the stat of the full path fails, but
    // that of "out" succeeds.
    if (!S_ISDIR(st.st_mode)) {
        error = "--screenshot " + path + ": " + folder + " is not a folder";
        return false;
    }
    // Creating a file in a folder takes both write and search permission on it, hence the two
    // flags.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "--screenshot " + path + ": the folder " + folder + " cannot be written (" +
                std::strerror(errno) + ")";
        return false;
    }
    return true;
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable set to nothing counts as unset; otherwise the result would be "/corvanta" at the
    // root.
    if (xdg && *xdg)
        return std::string(xdg) + "/corvanta";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share/corvanta";
    // With neither variable the folder is relative, so it depends on the directory the game is
    // started from. The name is only built here; runApp creates the folders.
    return ".corvanta";
}
