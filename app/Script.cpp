/*
 * Turns the text of an input script into a list of ScriptCommand values; nothing is run here.
 * loadScriptFile() reads the whole file and hands it to parseScript(), which splits each line into
 * words, checks their count and values for the command named first, and fills only the fields that
 * command uses. The first refused line ends the parse with its file, number and reason.
 */
#include "Script.h"

#include <fstream>
#include <sstream>

#include "NumberParse.h"

namespace {

// Coordinates and times a script can sensibly name; anything beyond is a typing slip.
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxScriptSeconds = 1e6;

bool toNumber(const std::string& word, double& out, std::string& why) {
    return parseRealNumber(word, -kMaxCoordinate, kMaxCoordinate, out, why);
}

// A time: finite, not negative.
bool toSeconds(const std::string& word, double& out, std::string& why) {
    return parseRealNumber(word, 0, kMaxScriptSeconds, out, why);
}

// The limits lie well inside an int, so the cast loses nothing. Callers apply their own narrower
// range afterwards.
bool toInt(const std::string& word, int& out, std::string& why) {
    long long v = 0;
    if (!parseWholeNumber(word, -1000000, 1000000, v, why))
        return false;
    out = static_cast<int>(v);
    return true;
}

// Splits on whitespace with no quoting, so a node name or file name in a script cannot contain a
// space.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

}  // namespace

std::string ScriptParseError::message() const {
    return file + ":" + std::to_string(line) + ": " + reason;
}

bool parseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>& out,
                 ScriptParseError& error) {
    // Earlier contents are dropped at once. After a failure the list holds the commands that came
    // before the bad line.
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Returns false so that a caller can write "return fail(...)". It sees lineNo by reference and
    // so reports the line being read.
    auto fail = [&](const std::string& reason) {
        error = ScriptParseError{fileName, lineNo, reason};
        return false;
    };
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so numbers match the file as an
        // editor shows it.
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        std::vector<std::string> w = words(raw);
        // The empty test must come first, as w[0] is read next. Only a first word starting with
        // '#' makes a comment: "wait 1 # pause" has too many words and is refused.
        if (w.empty() || w[0][0] == '#')
            continue;
        ScriptCommand c;
        c.line = lineNo;
        const std::string& op = w[0];
        std::string why;
        // Counts arguments without the command word: "wait 2" satisfies argc(1).
        auto argc = [&](size_t n) { return w.size() == n + 1; };
        // The reason a number was refused follows the command's usage.
        auto failWith = [&](const std::string& usage) {
            // With a wrong word count no number was read, why is empty and the usage stands alone.
            // "wait -1" adds the reason that "-1" is out of range (0 to 1000000).
            return fail(why.empty() ? usage : usage + ": " + why);
        };
        // Reads w[i] and w[i + 1] unchecked. Callers test argc() first in the same condition, and
        // the short circuit protects the access.
        auto point = [&](size_t i, float& x, float& y) {
            double dx, dy;
            if (!toNumber(w[i], dx, why) || !toNumber(w[i + 1], dy, why))
                return false;
            x = static_cast<float>(dx);
            y = static_cast<float>(dy);
            return true;
        };
        if (op == "wait") {
            if (!argc(1) || !toSeconds(w[1], c.seconds, why))
                return failWith("wait takes one non-negative number of seconds");
            c.kind = ScriptCommand::Kind::Wait;
        } else if (op == "down" || op == "move" || op == "up" || op == "tap") {
            if (!argc(2) || !point(1, c.x1, c.y1))
                return failWith(op + " takes X Y");
            c.kind = op == "down"   ? ScriptCommand::Kind::Down
                     : op == "move" ? ScriptCommand::Kind::Move
                     : op == "up"   ? ScriptCommand::Kind::Up
                                    : ScriptCommand::Kind::Tap;
        } else if (op == "drag") {
            if (!argc(5) || !point(1, c.x1, c.y1) || !point(3, c.x2, c.y2) ||
                !toSeconds(w[5], c.seconds, why))
                return failWith("drag takes X1 Y1 X2 Y2 SECONDS (SECONDS non-negative)");
            c.kind = ScriptCommand::Kind::Drag;
        } else if (op == "key") {
            if (!argc(1) || w[1] != "back")
                return fail("key takes 'back'");
            c.kind = ScriptCommand::Kind::KeyBack;
        } else if (op == "place") {
            if (!argc(3) || !toInt(w[1], c.slot, why) || !toInt(w[2], c.row, why) || !toInt(w[3], c.col, why))
                return failWith("place takes SLOT ROW COL");
            // toInt() accepts far larger values, so "place 3 0 0" parses and is refused here with
            // a message of its own.
            if (c.slot < 0 || c.slot > 2)
                return fail("place: SLOT is 0, 1 or 2");
            if (c.row < 0 || c.row > 9 || c.col < 0 || c.col > 9)
                return fail("place: ROW and COL are 0 to 9");
            c.kind = ScriptCommand::Kind::Place;
        } else if (op == "rotate") {
            if (!argc(1) || !toInt(w[1], c.slot, why) || c.slot < 0 || c.slot > 2)
                return failWith("rotate takes SLOT (0 to 2)");
            c.kind = ScriptCommand::Kind::Rotate;
        } else if (op == "expect-event" || op == "expect-node") {
            if (w.size() != 2 && w.size() != 3)
                return fail(op + " takes NAME [SECONDS]");
            c.text = w[1];
            // The default goes in first; a third word, if present, replaces it.
            c.seconds = op == "expect-event" ? kExpectEventDefaultSeconds : kExpectNodeDefaultSeconds;
            if (w.size() == 3 && !toSeconds(w[2], c.seconds, why))
                return failWith(op + ": SECONDS must be a non-negative number");
            c.kind =
                op == "expect-event" ? ScriptCommand::Kind::ExpectEvent : ScriptCommand::Kind::ExpectNode;
        } else if (op == "press") {
            if (!argc(1))
                return fail("press takes NAME (the name of a visible node)");
            c.text = w[1];
            c.kind = ScriptCommand::Kind::Press;
        } else if (op == "screenshot") {
            if (!argc(1))
                return fail("screenshot takes FILE");
            c.text = w[1];
            c.kind = ScriptCommand::Kind::Screenshot;
        } else if (op == "video") {
            if (!(argc(0) || (argc(1) && w[1] == "full")))
                return fail("video takes nothing or 'full'");
            c.text = argc(1) ? "full" : "";
            c.kind = ScriptCommand::Kind::Video;
        } else if (op == "expect-video") {
            if (w.size() != 2 && w.size() != 3)
                return fail("expect-video takes rewarded, cancelled or timeout, then [SECONDS]");
            // These words are compared with the outcomes ScriptRunner records for a video, so both
            // places must keep the same spelling.
            if (w[1] != "rewarded" && w[1] != "cancelled" && w[1] != "timeout")
                return fail("expect-video takes rewarded, cancelled or timeout");
            c.text = w[1];
            c.seconds = kExpectVideoDefaultSeconds;
            if (w.size() == 3 && !toSeconds(w[2], c.seconds, why))
                return failWith("expect-video: SECONDS must be a non-negative number");
            c.kind = ScriptCommand::Kind::ExpectVideo;
        } else if (op == "quit") {
            if (!argc(0))
                return fail("quit takes nothing");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + op + "'");
        }
        // Reached only when every check for the line has passed, so no half-filled command enters
        // the list.
        out.push_back(c);
    }
    return true;
}

bool loadScriptFile(const std::string& path, std::vector<ScriptCommand>& out, ScriptParseError& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = ScriptParseError{path, 0, "cannot read the file"};
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    return parseScript(buf.str(), path, out, error);
}
