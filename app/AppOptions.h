#pragma once
// Command-line options of the desktop executable.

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
    bool help = false;
};

// Parses argv; on a bad option fills `error` and returns false.
bool parseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* appUsage();
// $XDG_DATA_HOME/corvanta or ~/.local/share/corvanta.
std::string defaultDataDir();
