#pragma once
// Reading what is left of a store file, for the store's recovery and for --dump-store.
//
// The file is opened read-only and changed in no way: without a write-ahead log it is opened as
// immutable (no lock, no side files); with a log and its shared-memory index it is read in place
// as any second reader would (or from a private copy, see LogAccess); a log without its index, or a
// file whose 100-byte header is broken, is read from a private copy in the temporary folder. Rows are read in
// table order; where a page cannot be read the scan seeks past it and goes on, so only the rows on damaged
// pages are lost.

#include <string>
#include <vector>

#include "engine/KeyValueStore.h"

struct sqlite3_stmt;

namespace eng::storage {

struct SalvageResult {
    bool found = false;    // there is a regular file at the path
    bool damaged = false;  // some part could not be read, or the file failed its quick check
    std::string problem;   // what was wrong, for a log line ("" when nothing was)
    std::vector<KeyValueStore::Entry> entries;  // sorted by key, one per key
};

// How a file with a write-ahead log is read. InPlace reads it as any second reader of a running
// game would, which may update the log's shared-memory index (never the file or the log); Copy
// reads a private copy, leaving even the index as it was (for a file that is about to be moved
// aside as evidence).
enum class LogAccess { InPlace, Copy };

SalvageResult salvageStoreFile(const std::string& path, LogAccess access);

// The entry of a row whose key, type and value columns start at `firstColumn`; false for a row
// with no key or an unknown type. Shared with the store's own listing, so both read rows alike.
bool entryFromRow(sqlite3_stmt* stmt, int firstColumn, KeyValueStore::Entry& out);

// `path` as an SQLite file URI with `query` appended ("mode=ro"): every byte outside the unreserved
// set is percent-encoded, so no file name can add or change a URI parameter.
std::string fileUri(const std::string& path, const std::string& query);

}  // namespace eng::storage
