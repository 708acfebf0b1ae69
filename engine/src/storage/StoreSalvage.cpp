#include "StoreSalvage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

namespace eng::storage {

namespace {

using Entry = KeyValueStore::Entry;
using Type = KeyValueStore::Type;

// Copies are made only of files a store could be; anything larger is not ours to read.
constexpr off_t kMaxCopyBytes = 256LL * 1024 * 1024;
// Bounds on reading a damaged table (a store holds a few hundred rows): the skips past damage, the
// rows taken, and the SQLite steps one reading may take before it stops.
constexpr int kMaxPasses = 4096;
constexpr size_t kMaxRows = 1000000;
constexpr int kProgressEvery = 1000;
constexpr int kMaxProgressCalls = 100000;  // about 10^8 steps

bool regularFile(const std::string& path, off_t* size = nullptr) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (size)
        *size = st.st_size;
    return true;
}

bool readAll(const std::string& path, std::string& out) {
    off_t size = 0;
    if (!regularFile(path, &size) || size > kMaxCopyBytes)
        return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    out.resize(static_cast<size_t>(size));
    size_t n = size ? std::fread(&out[0], 1, out.size(), f) : 0;
    std::fclose(f);
    out.resize(n);
    return true;
}

bool writeAll(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_EXCL, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0;
}

// A private folder for copies, removed with everything in it when the salvage is done.
class ScratchDir {
public:
    ScratchDir() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/corvanta-salvage-XXXXXX";
        if (::mkdtemp(&tmpl[0]))
            path_ = tmpl;
    }
    ~ScratchDir() {
        if (path_.empty())
            return;
        for (const char* name : {"copy.db", "copy.db-wal", "copy.db-shm", "copy.db-journal"})
            ::unlink((path_ + "/" + name).c_str());
        ::rmdir(path_.c_str());
    }
    bool ok() const { return !path_.empty(); }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct Reader {
    sqlite3* db = nullptr;
    int progressCalls = 0;
    ~Reader() { sqlite3_close(db); }
};

// A read-only connection hardened for a file that may have been tampered with: no views, no
// triggers, no schema functions, cell sizes checked as pages are read.
bool openReader(const std::string& uri, Reader& r, std::string& problem) {
    int rc = sqlite3_open_v2(uri.c_str(), &r.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        problem = r.db ? sqlite3_errmsg(r.db) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_extended_result_codes(r.db, 1);
    sqlite3_db_config(r.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(r.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(r.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(r.db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_exec(r.db, "PRAGMA cell_size_check=ON; PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
    // A tree damaged into a loop could keep one step busy for ever: interrupt it.
    sqlite3_progress_handler(
        r.db, kProgressEvery,
        [](void* self) { return ++static_cast<Reader*>(self)->progressCalls > kMaxProgressCalls ? 1 : 0; },
        &r);
    return true;
}

enum class Schema { Readable, NoTable, Unreadable };

// Whether the schema page can be read and names a kv table.
Schema readSchema(sqlite3* db, std::string& problem) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = 'kv'", -1, &stmt, nullptr);
    Schema out = Schema::Unreadable;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            out = t && std::strcmp(reinterpret_cast<const char*>(t), "table") == 0 ? Schema::Readable
                                                                                   : Schema::NoTable;
        } else if (rc == SQLITE_DONE) {
            out = Schema::NoTable;
        }
    }
    if (out == Schema::Unreadable)
        problem = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return out;
}

// Collects rows while remembering which keys were seen: the first readable row of a key wins.
struct Collector {
    std::vector<Entry> entries;
    std::set<std::string> keys;
    void add(sqlite3_stmt* stmt, int firstColumn) {
        Entry e;
        if (entryFromRow(stmt, firstColumn, e) && keys.insert(e.key).second)
            entries.push_back(std::move(e));
    }
};

// Steps `stmt` to the end; false on an error (the rows before it are collected).
bool drain(sqlite3_stmt* stmt, int firstColumn, Collector& c, int64_t* lastRowid) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (lastRowid)
            *lastRowid = sqlite3_column_int64(stmt, 0);
        c.add(stmt, firstColumn);
    }
    return rc == SQLITE_DONE;
}

// Whether a seek to the first row at or after `rowid` works (lands on a readable page).
bool seekWorks(sqlite3_stmt* probe, int64_t rowid) {
    sqlite3_reset(probe);
    sqlite3_bind_int64(probe, 1, rowid);
    int rc = sqlite3_step(probe);
    sqlite3_reset(probe);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The smallest rowid above `from` from which a seek works again, or false when none does. Seeks
// into one damaged leaf fail for one run of rowids, so a doubling step finds a working seek past
// it and a halving search finds where the run ends.
bool firstWorkingSeek(sqlite3_stmt* probe, int64_t from, int64_t& out) {
    // Rowids span the whole signed range: distances are taken unsigned, where they cannot overflow.
    auto plus = [](int64_t base, uint64_t d) {
        return static_cast<int64_t>(static_cast<uint64_t>(base) + d);
    };
    const uint64_t room =
        static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) - static_cast<uint64_t>(from);
    if (room == 0)
        return false;
    uint64_t step = 1;
    while (!seekWorks(probe, plus(from, step))) {
        if (step == room)
            return false;
        step = step > room / 2 ? room : step * 2;  // the last try is the very end of the range
    }
    // A seek to from + lo fails, one to from + hi works.
    uint64_t lo = 0, hi = step;
    while (hi - lo > 1) {
        const uint64_t mid = lo + (hi - lo) / 2;
        if (seekWorks(probe, plus(from, mid)))
            hi = mid;
        else
            lo = mid;
    }
    out = plus(from, hi);
    return true;
}

// Every readable row of kv, in table order, seeking past pages that cannot be read.
bool scanTable(sqlite3* db, Collector& c, std::string& problem) {
    sqlite3_stmt* scan = nullptr;
    sqlite3_stmt* probe = nullptr;
    const bool byRowid =
        sqlite3_prepare_v2(
            db, "SELECT rowid, key, type, value FROM kv NOT INDEXED WHERE rowid >= ?1 ORDER BY rowid", -1,
            &scan, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT rowid FROM kv NOT INDEXED WHERE rowid >= ?1 ORDER BY rowid LIMIT 1",
                           -1, &probe, nullptr) == SQLITE_OK;
    if (!byRowid) {
        // Not a rowid table (tampered with): read it straight through, as far as it goes.
        sqlite3_finalize(scan);
        sqlite3_finalize(probe);
        scan = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &scan, nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(db);
            return false;
        }
        bool whole = drain(scan, 0, c, nullptr);
        if (!whole)
            problem = sqlite3_errmsg(db);
        sqlite3_finalize(scan);
        return whole;
    }
    bool whole = true;
    int skipped = 0;
    size_t rows = 0;
    int64_t next = std::numeric_limits<int64_t>::min();
    // Each pass reaches the end or starts the next one above every rowid seen, so `next` only grows.
    // A damaged tree can still hand out rows out of order or without end: passes and rows are
    // bounded far above anything a player's store holds.
    for (int pass = 0;; ++pass) {
        if (pass == kMaxPasses || rows >= kMaxRows) {
            whole = false;
            problem = (problem.empty() ? std::string("damaged") : problem) + "; gave up reading";
            break;
        }
        sqlite3_reset(scan);
        sqlite3_bind_int64(scan, 1, next);
        int64_t highest = next;
        int rc;
        while (rows < kMaxRows && (rc = sqlite3_step(scan)) == SQLITE_ROW) {
            highest = std::max<int64_t>(highest, sqlite3_column_int64(scan, 0));
            c.add(scan, 1);
            ++rows;
        }
        if (rows >= kMaxRows)
            continue;
        if (rc == SQLITE_DONE)
            break;
        if (whole)
            problem = sqlite3_errmsg(db);
        whole = false;
        ++skipped;
        if (!firstWorkingSeek(probe, highest, next))
            break;
    }
    sqlite3_finalize(scan);
    sqlite3_finalize(probe);
    if (!whole)
        problem += " (" + std::to_string(skipped) + (skipped == 1 ? " run" : " runs") + " of rows skipped)";
    return whole;
}

bool quickCheckPasses(sqlite3* db, std::string& problem) {
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr) == SQLITE_OK) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            ok = t && std::strcmp(reinterpret_cast<const char*>(t), "ok") == 0;
            if (!ok)
                problem = std::string("quick check: ") + (t ? reinterpret_cast<const char*>(t) : "?");
        } else {
            problem = std::string("quick check: ") + sqlite3_errmsg(db);
        }
    }
    sqlite3_finalize(stmt);
    return ok;
}

struct Attempt {
    bool schemaRead = false;
    bool whole = false;
    bool checked = false;
    std::string problem;
    Collector rows;
};

Attempt readFrom(const std::string& uri) {
    Attempt a;
    Reader r;
    if (!openReader(uri, r, a.problem))
        return a;
    Schema s = readSchema(r.db, a.problem);
    if (s == Schema::Unreadable)
        return a;
    a.schemaRead = true;
    if (s == Schema::NoTable) {
        a.whole = true;
        a.checked = true;
        return a;
    }
    a.whole = scanTable(r.db, a.rows, a.problem);
    std::string check;
    a.checked = quickCheckPasses(r.db, check);
    if (a.whole && !a.checked)
        a.problem = check;
    return a;
}

void put16(std::string& b, size_t at, unsigned v) {
    b[at] = static_cast<char>((v >> 8) & 0xFF);
    b[at + 1] = static_cast<char>(v & 0xFF);
}
void put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

// The first 100 bytes of a store as SQLite writes a fresh one with this page size: enough for the
// pages behind it to be read again when only the header was damaged. Rollback mode, so a stale
// write-ahead log is not applied over pages it does not match.
std::string freshHeader(uint32_t pageSize, uint32_t pages) {
    std::string h(100, '\0');
    std::memcpy(&h[0], "SQLite format 3", 16);
    put16(h, 16, pageSize == 65536 ? 1 : pageSize);
    h[18] = 1;
    h[19] = 1;
    h[21] = 64;
    h[22] = 32;
    h[23] = 32;
    put32(h, 24, 1);      // change counter, equal to the version-valid-for number below
    put32(h, 28, pages);  // size in pages
    put32(h, 40, 1);      // schema cookie
    put32(h, 44, 4);      // schema format
    put32(h, 56, 1);      // UTF-8
    put32(h, 92, 1);
    put32(h, 96, static_cast<uint32_t>(SQLITE_VERSION_NUMBER));
    return h;
}

// When the header cannot be read but the first page still holds a table b-tree page after it, the
// pages are probably intact: try the page sizes SQLite uses, keeping the reading that finds most.
bool readWithRepairedHeader(const std::string& path, Attempt& best) {
    std::string bytes;
    if (!readAll(path, bytes) || bytes.size() < 512)
        return false;
    const unsigned char pageType = static_cast<unsigned char>(bytes[100]);
    if (pageType != 0x0D && pageType != 0x05)
        return false;
    ScratchDir scratch;
    if (!scratch.ok())
        return false;
    bool found = false;
    for (uint32_t size : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u}) {
        if (bytes.size() % size != 0)
            continue;
        std::string copy = bytes;
        copy.replace(0, 100, freshHeader(size, static_cast<uint32_t>(bytes.size() / size)));
        const std::string file = scratch.file("copy.db");
        ::unlink(file.c_str());
        if (!writeAll(file, copy))
            return found;
        Attempt a = readFrom(fileUri(file, "immutable=1"));
        if (a.schemaRead && (!found || a.rows.entries.size() > best.rows.entries.size())) {
            best = std::move(a);
            found = true;
        }
    }
    return found;
}

}  // namespace

bool entryFromRow(sqlite3_stmt* stmt, int firstColumn, KeyValueStore::Entry& e) {
    const int k = firstColumn;
    if (sqlite3_column_type(stmt, k) == SQLITE_NULL)
        return false;
    const void* key = sqlite3_column_blob(stmt, k);
    e.key.assign(key ? static_cast<const char*>(key) : "",
                 static_cast<size_t>(sqlite3_column_bytes(stmt, k)));
    const int64_t t = sqlite3_column_int64(stmt, k + 1);
    if (t < 0 || t > 3)
        return false;
    e.type = static_cast<Type>(t);
    const int v = k + 2;
    switch (e.type) {
        case Type::Bool:
            e.value = sqlite3_column_int64(stmt, v) != 0 ? "true" : "false";
            break;
        case Type::Int:
            e.value = std::to_string(sqlite3_column_int64(stmt, v));
            break;
        case Type::Float:
            if (sqlite3_column_type(stmt, v) == SQLITE_NULL) {
                e.value = "nan";
            } else {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.9g",
                              static_cast<double>(static_cast<float>(sqlite3_column_double(stmt, v))));
                e.value = buf;
            }
            break;
        case Type::Text: {
            const void* text = sqlite3_column_blob(stmt, v);
            e.value.assign(text ? static_cast<const char*>(text) : "",
                           static_cast<size_t>(sqlite3_column_bytes(stmt, v)));
            break;
        }
    }
    return true;
}

std::string fileUri(const std::string& path, const std::string& query) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return query.empty() ? out : out + "?" + query;
}

SalvageResult salvageStoreFile(const std::string& path, LogAccess access) {
    SalvageResult result;
    off_t size = 0;
    if (!regularFile(path, &size))
        return result;
    result.found = true;
    if (size == 0)
        return result;  // an empty file is an empty store

    off_t walSize = 0;
    const bool wal = regularFile(path + "-wal", &walSize) && walSize > 0;
    const bool shm = regularFile(path + "-shm");
    Attempt a;
    if (!wal) {
        // No log to apply: immutable takes no lock and makes no side file.
        a = readFrom(fileUri(path, "immutable=1"));
    } else if (shm && access == LogAccess::InPlace) {
        // The log's index is there (a running game, or one that stopped without closing): read in place.
        a = readFrom(fileUri(path, "mode=ro"));
    }
    if (wal && !a.schemaRead) {
        // A log without its index would need one made beside the file, and one that is there may be
        // rewritten by a reader: read a private copy instead.
        ScratchDir scratch;
        std::string db, log;
        if (scratch.ok() && readAll(path, db) && readAll(path + "-wal", log) &&
            writeAll(scratch.file("copy.db"), db) && writeAll(scratch.file("copy.db-wal"), log))
            a = readFrom(fileUri(scratch.file("copy.db"), "mode=ro"));
    }
    if (!a.schemaRead) {
        const std::string unreadable = a.problem;
        if (readWithRepairedHeader(path, a)) {
            a.problem = "the header was unreadable (" + unreadable + ")" +
                        (a.problem.empty() ? "" : "; " + a.problem);
            a.whole = false;
        } else {
            result.damaged = true;
            result.problem = unreadable.empty() ? "not a database" : unreadable;
            return result;
        }
    }
    result.damaged = !a.whole || !a.checked;
    if (result.damaged)
        result.problem = a.problem.empty() ? "damaged" : a.problem;
    result.entries = std::move(a.rows.entries);
    std::sort(result.entries.begin(), result.entries.end(),
              [](const KeyValueStore::Entry& x, const KeyValueStore::Entry& y) { return x.key < y.key; });
    return result;
}

}  // namespace eng::storage
