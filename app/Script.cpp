#include "Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool toNumber(const std::string& word, double& out) {
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool toInt(const std::string& word, int& out) {
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < -1000000 || v > 1000000)
        return false;
    out = static_cast<int>(v);
    return true;
}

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
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& reason) {
        error = ScriptParseError{fileName, lineNo, reason};
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        std::vector<std::string> w = words(raw);
        if (w.empty() || w[0][0] == '#')
            continue;
        ScriptCommand c;
        c.line = lineNo;
        const std::string& op = w[0];
        auto argc = [&](size_t n) { return w.size() == n + 1; };
        auto number = [&](size_t i, double& v) { return toNumber(w[i], v); };
        auto point = [&](size_t i, float& x, float& y) {
            double dx, dy;
            if (!number(i, dx) || !number(i + 1, dy))
                return false;
            x = static_cast<float>(dx);
            y = static_cast<float>(dy);
            return true;
        };
        if (op == "wait") {
            if (!argc(1) || !number(1, c.seconds) || c.seconds < 0)
                return fail("wait takes one non-negative number of seconds");
            c.kind = ScriptCommand::Kind::Wait;
        } else if (op == "down" || op == "move" || op == "up" || op == "tap") {
            if (!argc(2) || !point(1, c.x1, c.y1))
                return fail(op + " takes X Y");
            c.kind = op == "down"   ? ScriptCommand::Kind::Down
                     : op == "move" ? ScriptCommand::Kind::Move
                     : op == "up"   ? ScriptCommand::Kind::Up
                                    : ScriptCommand::Kind::Tap;
        } else if (op == "drag") {
            if (!argc(5) || !point(1, c.x1, c.y1) || !point(3, c.x2, c.y2) || !number(5, c.seconds) ||
                c.seconds < 0)
                return fail("drag takes X1 Y1 X2 Y2 SECONDS");
            c.kind = ScriptCommand::Kind::Drag;
        } else if (op == "key") {
            if (!argc(1) || w[1] != "back")
                return fail("key takes 'back'");
            c.kind = ScriptCommand::Kind::KeyBack;
        } else if (op == "place") {
            if (!argc(3) || !toInt(w[1], c.slot) || !toInt(w[2], c.row) || !toInt(w[3], c.col))
                return fail("place takes SLOT ROW COL");
            if (c.slot < 0 || c.slot > 2)
                return fail("place: SLOT is 0, 1 or 2");
            if (c.row < 0 || c.row > 9 || c.col < 0 || c.col > 9)
                return fail("place: ROW and COL are 0 to 9");
            c.kind = ScriptCommand::Kind::Place;
        } else if (op == "rotate") {
            if (!argc(1) || !toInt(w[1], c.slot) || c.slot < 0 || c.slot > 2)
                return fail("rotate takes SLOT (0 to 2)");
            c.kind = ScriptCommand::Kind::Rotate;
        } else if (op == "expect-event") {
            if (w.size() != 2 && w.size() != 3)
                return fail("expect-event takes NAME [SECONDS]");
            c.text = w[1];
            c.seconds = kExpectEventDefaultSeconds;
            if (w.size() == 3 && (!number(2, c.seconds) || c.seconds < 0))
                return fail("expect-event: SECONDS must be a non-negative number");
            c.kind = ScriptCommand::Kind::ExpectEvent;
        } else if (op == "screenshot") {
            if (!argc(1))
                return fail("screenshot takes FILE");
            c.text = w[1];
            c.kind = ScriptCommand::Kind::Screenshot;
        } else if (op == "quit") {
            if (!argc(0))
                return fail("quit takes nothing");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + op + "'");
        }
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
