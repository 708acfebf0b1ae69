#pragma once
// The input-script language: one command per line, run on the game clock, coordinates in design
// units (origin bottom-left). Blank lines and lines starting with '#' are ignored.
//
//   wait SECONDS                     down X Y | move X Y | up X Y | tap X Y
//   drag X1 Y1 X2 Y2 SECONDS         key back
//   place SLOT ROW COL               rotate SLOT
//   expect-event NAME [SECONDS]      screenshot FILE        quit
//   press NAME                       expect-node NAME [SECONDS]
//   video [full]                     expect-video rewarded|cancelled|timeout [SECONDS]
//
// Numbers are read strictly (NumberParse.h): finite, in range, whole where a whole number is wanted.

#include <string>
#include <vector>

struct ScriptCommand {
    enum class Kind {
        Wait,
        Down,
        Move,
        Up,
        Tap,
        Drag,
        KeyBack,
        Place,
        Rotate,
        ExpectEvent,
        Press,
        ExpectNode,
        Screenshot,
        Video,
        ExpectVideo,
        Quit
    };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;    // wait, drag, expect-event / expect-node time-out
    float x1 = 0, y1 = 0;  // down/move/up/tap, drag start
    float x2 = 0, y2 = 0;  // drag end
    int slot = 0, row = 0, col = 0;
    std::string text;  // event name, node name or file
};

struct ScriptParseError {
    std::string file;
    int line = 0;
    std::string reason;
    std::string message() const;  // "FILE:LINE: REASON"
};

// Parses a whole script; on the first bad line fills `error` and returns false.
bool parseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>& out,
                 ScriptParseError& error);
bool loadScriptFile(const std::string& path, std::vector<ScriptCommand>& out, ScriptParseError& error);

// Default time-outs of expect-event and expect-node.
constexpr double kExpectEventDefaultSeconds = 5.0;
constexpr double kExpectNodeDefaultSeconds = 5.0;
constexpr double kExpectVideoDefaultSeconds = 10.0;
