#pragma once
// Desktop tools for the player's store: --set-store KEY=TYPE:VALUE writes values before the game
// starts, --dump-store prints every entry as key<TAB>type<TAB>value, sorted by key.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"

struct AppOptions;

// One parsed --set-store line.
struct StoreAssignment {
    std::string key;
    eng::KeyValueStore::Type type = eng::KeyValueStore::Type::Text;
    bool boolValue = false;
    int64_t intValue = 0;
    float floatValue = 0.f;
    std::string textValue;
};

// Exit code for a malformed --set-store line.
constexpr int kStoreToolMalformed = 2;

// KEY=TYPE:VALUE with TYPE bool (true/false/1/0), int (64-bit decimal), float (finite number) or
// text (anything, also empty). The key is everything before the first '='; it must not be empty.
// On a bad line fills `error` with a message that quotes the line and returns false.
bool parseStoreAssignment(const std::string& line, StoreAssignment& out, std::string& error);
bool applyStoreAssignment(eng::KeyValueStore& store, const StoreAssignment& a);

// The dump line of an entry; tab, newline, carriage return and backslash in keys and texts are
// written as \t, \n, \r and \\ so every entry stays on one line.
std::string formatStoreEntry(const eng::KeyValueStore::Entry& e);
void dumpStore(eng::KeyValueStore& store, FILE* out);
// --dump-store: the entries of the store file at `path`, read without writing (a damaged file is
// dumped as far as it reads, with a warning, and left in place; a missing one prints nothing).
void dumpStoreFile(const std::string& path, FILE* out);
// "<writable path>/corvanta.db", the file the shared store opens.
std::string storeFilePath();

// Runs the store options against the shared store at the current writable path: every
// --set-store line is checked before any is written; --dump-store alone only reads the file. Returns the exit
// code when the app should stop here (0 after --dump-store, kStoreToolMalformed on a bad line, 1 when a write
// failed), or -1 to go on and start the game.
int runStoreTools(const AppOptions& options);
