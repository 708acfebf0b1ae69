/*
 * Turns the command line's store options into writes to the shared key-value store and a text dump
 * of its file. runStoreTools parses each --set-store line into a StoreAssignment before it asks
 * for the store, then applies them in order and, if a dump is asked for too, reads the file
 * afterwards. Its result tells the caller whether to exit with that code or, on -1, to start the
 * game. The parsing helpers report a reason through a string, and the command-line error text is
 * built around it in one place.
 */
#include "StoreTools.h"

#include <limits>

#include "AppOptions.h"
#include "NumberParse.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// The limits go to the number parser, so the cast below cannot lose digits. On failure `out` keeps
// its old value and `why` carries the parser's reason.
bool parseInt64(const std::string& s, int64_t& out, std::string& why) {
    long long v = 0;
    if (!parseWholeNumber(s, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), v,
                          why))
        return false;
    out = static_cast<int64_t>(v);
    return true;
}

// A float is stored as the float nearest to the text; a number beyond the float range would be
// stored as infinity, which is not what the line asked for.
bool parseFloat(const std::string& s, float& out, std::string& why) {
    double v = 0;
    // The parser works in double, which holds the largest float exactly, so the limit itself is
    // still accepted.
    const double limit = static_cast<double>(std::numeric_limits<float>::max());
    if (!parseRealNumber(s, -limit, limit, v, why))
        return false;
    out = static_cast<float>(v);
    return true;
}

// The backslash is doubled as well, so the result can be turned back: a real tab becomes backslash
// and t, while a text that already holds those two characters becomes two backslashes and t.
std::string escaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

// Splits at the first '=' and then at the first ':' after it. For "score=int:5" these are at 5 and
// 9, giving key "score", type "int" and value "5". A ':' before the '=' belongs to the key, and
// further ':' or '=' signs belong to the value, so "note=text:a:b=c" stores "a:b=c".
bool parseStoreAssignment(const std::string& line, StoreAssignment& out, std::string& error) {
    // Each rejected line leaves through here, so the messages all quote the line and repeat the
    // expected form.
    auto fail = [&](const std::string& why) {
        error = "--set-store \"" + line + "\": " + why +
                " (expected KEY=TYPE:VALUE, TYPE bool, int, float or text)";
        return false;
    };
    size_t eq = line.find('=');
    if (eq == std::string::npos)
        return fail("no '='");
    if (eq == 0)
        return fail("empty key");
    size_t colon = line.find(':', eq + 1);
    if (colon == std::string::npos)
        return fail("no ':' after the type");
    // Filled locally and moved to `out` only at the end, so a bad line leaves the caller's value
    // untouched.
    StoreAssignment a;
    a.key = line.substr(0, eq);
    const std::string type = line.substr(eq + 1, colon - eq - 1);
    const std::string value = line.substr(colon + 1);
    if (type == "bool") {
        a.type = eng::KeyValueStore::Type::Bool;
        // Just these four spellings count, and case matters: "True" is refused.
        if (value == "true" || value == "1") {
            a.boolValue = true;
        } else if (value == "false" || value == "0") {
            a.boolValue = false;
        } else {
            return fail("a bool is true, false, 1 or 0");
        }
    } else if (type == "int") {
        a.type = eng::KeyValueStore::Type::Int;
        std::string why;
        if (!parseInt64(value, a.intValue, why))
            return fail("an int must be a whole number in the 64-bit range; " + why);
    } else if (type == "float") {
        a.type = eng::KeyValueStore::Type::Float;
        std::string why;
        if (!parseFloat(value, a.floatValue, why))
            return fail("a float must be a finite number in the float range; " + why);
    } else if (type == "text") {
        a.type = eng::KeyValueStore::Type::Text;
        a.textValue = value;
    } else {
        return fail("unknown type \"" + type + "\"");
    }
    out = std::move(a);
    return true;
}

// Writes only the value field that matches the type; the other fields still hold their defaults.
// The result is the store's own answer, and a type outside the four cases gives false.
bool applyStoreAssignment(eng::KeyValueStore& store, const StoreAssignment& a) {
    switch (a.type) {
        case eng::KeyValueStore::Type::Bool:
            return store.setBoolForKey(a.key, a.boolValue);
        case eng::KeyValueStore::Type::Int:
            return store.setInt64ForKey(a.key, a.intValue);
        case eng::KeyValueStore::Type::Float:
            return store.setFloatForKey(a.key, a.floatValue);
        case eng::KeyValueStore::Type::Text:
            return store.setStringForKey(a.key, a.textValue);
    }
    return false;
}

// Keys are escaped for each type, but a value only when it is text; values of the other types go
// out as the entry holds them.
std::string formatStoreEntry(const eng::KeyValueStore::Entry& e) {
    return escaped(e.key) + "\t" + eng::KeyValueStore::typeName(e.type) + "\t" +
           (e.type == eng::KeyValueStore::Type::Text ? escaped(e.value) : e.value);
}

void dumpStore(eng::KeyValueStore& store, FILE* out) {
    for (const auto& e : store.allEntries()) std::fprintf(out, "%s\n", formatStoreEntry(e).c_str());
    std::fflush(out);
}

void dumpStoreFile(const std::string& path, FILE* out) {
    eng::KeyValueStore::FileContents contents = eng::KeyValueStore::readFile(path);
    for (const auto& e : contents.entries) std::fprintf(out, "%s\n", formatStoreEntry(e).c_str());
    // Flushed before anything is logged, so the dumped lines are handed over ahead of the message
    // about a missing or damaged file.
    std::fflush(out);
    if (!contents.found)
        eng::logInfo("corvanta: no store at %s yet", path.c_str());
    else if (contents.damaged)
        eng::logWarning(
            "corvanta: the store %s is damaged (%s); dumped the %zu entries that could be read and "
            "left the file as it is",
            path.c_str(), contents.problem.c_str(), contents.entries.size());
}

// Adds the slash only when it is needed: "/data" and "/data/" give the same path, and an empty
// writable path gives the bare file name.
std::string storeFilePath() {
    std::string dir = eng::FileUtils::get().getWritablePath();
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir + eng::KeyValueStore::kDefaultFileName;
}

int runStoreTools(const AppOptions& options) {
    if (options.setStore.empty() && !options.dumpStore)
        return -1;
    std::vector<StoreAssignment> assignments;
    // The whole list is parsed before the store is touched, so a bad third line means the first
    // two are not written either.
    for (const std::string& line : options.setStore) {
        StoreAssignment a;
        std::string error;
        if (!parseStoreAssignment(line, a, error)) {
            std::fprintf(stderr, "corvanta: %s\n", error.c_str());
            return kStoreToolMalformed;
        }
        assignments.push_back(std::move(a));
    }
    if (assignments.empty()) {
        // Only reading: the file is not opened for writing, so a damaged one stays where it is.
        dumpStoreFile(storeFilePath(), stdout);
        return 0;
    }
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    // A store kept in memory would take the values and lose them at exit: say so instead.
    if (store.isInMemory()) {
        std::fprintf(stderr, "corvanta: the store in %s cannot be written; --set-store not applied\n",
                     eng::FileUtils::get().getWritablePath().c_str());
        return 1;
    }
    // Applied in command-line order, so when a key is given twice the later value is written last.
    // A failed write stops the loop and skips the dump; assignments already applied are not rolled
    // back.
    for (const StoreAssignment& a : assignments) {
        if (!applyStoreAssignment(store, a)) {
            std::fprintf(stderr, "corvanta: could not write \"%s\" to the store %s\n", a.key.c_str(),
                         store.getPath().c_str());
            return 1;
        }
    }
    // The dump reads the file again instead of asking the open store, so it shows what the file
    // holds after the writes. Without a dump the -1 below lets the game start with the new values.
    if (options.dumpStore) {
        dumpStoreFile(store.getPath(), stdout);
        return 0;
    }
    return -1;
}
