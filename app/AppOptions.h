#pragma once
// Command-line options of the desktop executable.

#include <functional>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    double seconds = -1;  // run this much game time, then quit (< 0: until closed)
    long frames = -1;     // or this many frames
    bool autoplay = false;
    long autoplayGames = 1;  // --autoplay-games: games in a row ("Play again" between them)
    bool seedGiven = false;
    unsigned seed = 0;
    std::string dataDir;    // "" means the user's data directory
    std::string assetsDir;  // "" means next to the executable, then the build tree
    std::string screenshot;
    std::string platform = "stub";  // stub | jvm | none
    std::string ads;  // --ads none|instant|overlay|fail|slow; "": overlay in the window, instant headless
    std::string script;
    std::string eventsFile;
    bool dumpStore = false;
    std::vector<std::string> setStore;  // KEY=TYPE:VALUE
    bool validateAssets = false;
    bool clockGiven = false;
    long long clock = 0;  // --clock: wall-clock seconds at start; the clock then follows game time
    int windowWidth = 360;
    int windowHeight = 780;
    std::string logLevel = "info";  // --log: error | warning | info | trace
    std::string lang;               // --lang CODE[-COUNTRY]: the device's language for this run
    bool help = false;
    // Not a command-line option: called once the loop has ended, while the screens, the director and
    // the game's state still stand (before the shut-down), so tests can look at how the run ended.
    std::function<void()> atLoopEnd;
};

// The largest values the number options take: about 115 days of game time or of frames at 60 a
// second, and the last second of the year 9999.
constexpr double kMaxSeconds = 1e7;
constexpr long long kMaxFrames = 1000000000LL;
constexpr long long kMaxClock = 253402300799LL;

// Parses argv; on a bad option (or a number that is not finite, whole where it must be, in range and
// free of trailing junk) fills `error` and returns false; the app then exits 2.
bool parseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* appUsage();
// Checks, before anything runs, that the files the run will write can be written: the folder of
// --screenshot must exist (a missing one would only show after the whole run). On a problem fills
// `error` and returns false; the app then exits 2.
bool checkOutputPaths(const AppOptions& options, std::string& error);
// $XDG_DATA_HOME/corvanta or ~/.local/share/corvanta.
std::string defaultDataDir();
