#include "engine/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "StoreSalvage.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace eng {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string parentDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Runs a statement that yields at most one text cell; false when SQLite reports an error.
bool queryText(sqlite3* db, const char* sql, std::string& out, std::string& reason) {
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            if (t)
                out = reinterpret_cast<const char*>(t);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK)
        reason = std::string(sql) + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

// Our table has exactly the columns key (the primary key), type and value, and the file holds
// nothing else of its own: another table, a view or a trigger means the file belongs to something
// else (or was tampered with) and writing into it could fail or do more than we ask.
bool schemaMatches(sqlite3* db, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        reason = std::string("reading the schema: ") + sqlite3_errmsg(db);
        return false;
    }
    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        columns.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        if (columns.back() == "key")
            keyIsPrimary = sqlite3_column_int(stmt, 1) == 1;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        reason = std::string("reading the schema: ") + sqlite3_errmsg(db);
        return false;
    }
    if (!columns.empty() && (columns != std::vector<std::string>{"key", "type", "value"} || !keyIsPrimary)) {
        reason = "the kv table has other columns";
        return false;
    }
    std::string count;
    if (!queryText(db,
                   "SELECT count(*) FROM sqlite_master WHERE name <> 'kv' AND name NOT LIKE 'sqlite\\_%' "
                   "ESCAPE '\\'",
                   count, reason))
        return false;
    if (count != "0") {
        reason = "the file holds other tables";
        return false;
    }
    return true;
}

// "<file>.corrupt-<time>", with a counter when that name is taken so an earlier copy is kept.
std::string asideName(const std::string& path) {
    std::string base = path + ".corrupt-" + std::to_string(WallClock::now());
    std::string name = base;
    for (int n = 2; pathExists(name) || pathExists(name + "-wal") || pathExists(name + "-shm"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// A non-empty file without SQLite's magic header is not ours; finding that before SQLite opens it
// keeps its -wal/-shm files untouched for the copy that is moved aside.
bool hasForeignHeader(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return false;
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[16] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n < sizeof head || std::memcmp(head, kMagic, sizeof head) != 0;
}

KeyValueStore::Type typeFromColumn(int64_t t, bool& ok) {
    ok = t >= 0 && t <= 3;
    return ok ? static_cast<KeyValueStore::Type>(t) : KeyValueStore::Type::Text;
}

std::unique_ptr<KeyValueStore>& sharedSlot() {
    static std::unique_ptr<KeyValueStore> slot;
    return slot;
}

std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}

// The writable path the shared store was opened for; when it changes (a test's fresh data
// folder, a tool's --data-dir) the next get() follows it instead of writing into the old folder.
std::string& sharedOpenedFor() {
    static std::string dir;
    return dir;
}

}  // namespace

KeyValueStore& KeyValueStore::get() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    std::unique_ptr<KeyValueStore>& slot = sharedSlot();
    const std::string& dir = FileUtils::get().getWritablePath();
    if (slot && slot->isOpen() && sharedOpenedFor() != dir)
        slot->close();
    if (!slot)
        slot = std::make_unique<KeyValueStore>();
    if (!slot->isOpen()) {
        sharedOpenedFor() = dir;
        if (dir.empty()) {
            logError("KeyValueStore: no writable data directory is set; keeping the player's data in memory");
            slot->openMemory();
        } else {
            std::string path = dir.back() == '/' ? dir + kDefaultFileName : dir + "/" + kDefaultFileName;
            slot->open(path);
        }
    }
    return *slot;
}

void KeyValueStore::resetShared() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    // Closed, not destroyed: references callers took from get() stay valid.
    if (sharedSlot())
        sharedSlot()->close();
}

KeyValueStore::~KeyValueStore() {
    close();
}

const char* KeyValueStore::typeName(Type type) {
    switch (type) {
        case Type::Bool:
            return "bool";
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
        case Type::Text:
            return "text";
    }
    return "text";
}

bool KeyValueStore::open(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    close();
    if (path.empty() || path == kMemoryPath)
        return openMemory();
    return openFile(path);
}

bool KeyValueStore::openFile(const std::string& path) {
    std::string reason;
    OpenResult r = tryOpen(path, reason);
    if (r == OpenResult::Ok)
        return true;

    // Before anything moves, read what the file still holds: most of a damaged store is intact, and
    // the player's best score should not go with the page that broke.
    storage::SalvageResult kept = storage::salvageStoreFile(path, storage::LogAccess::Copy);
    if (r == OpenResult::CannotCreate) {
        logError("KeyValueStore: cannot create the store %s (%s); keeping the player's data in memory%s",
                 path.c_str(), reason.c_str(),
                 kept.entries.empty() ? "" : ", starting from the entries that could be read");
        if (!openMemory())
            return false;
        restore(kept.entries);
        return true;
    }

    // Unusable: keep the bad bytes for inspection and start again with what could be read.
    std::string aside = moveAside(path);
    if (aside.empty()) {
        logError(
            "KeyValueStore: the store %s is unusable (%s) and could not be moved aside (%s); keeping the "
            "player's data in memory",
            path.c_str(), reason.c_str(), std::strerror(errno));
        if (!openMemory())
            return false;
        restore(kept.entries);
        return true;
    }
    logWarning(
        "KeyValueStore: the store %s is unusable (%s); moved it to %s and started a fresh one with the %zu "
        "entries that could still be read",
        path.c_str(), reason.c_str(), aside.c_str(), kept.entries.size());
    std::string again;
    if (tryOpen(path, again) != OpenResult::Ok) {
        logError("KeyValueStore: cannot start a fresh store %s (%s); keeping the player's data in memory",
                 path.c_str(), again.c_str());
        if (!openMemory())
            return false;
    }
    restore(kept.entries);
    return true;
}

std::string KeyValueStore::moveAside(const std::string& path) {
    std::string aside = asideName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        return "";
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string side = path + suffix;
        if (pathExists(side))
            std::rename(side.c_str(), (aside + suffix).c_str());
    }
    return aside;
}

void KeyValueStore::restore(const std::vector<Entry>& entries) {
    if (entries.empty() || !db_)
        return;
    const bool wasRecovering = recovering_;
    recovering_ = true;  // a failing write here must not start another recovery
    // One transaction: the fresh store gets all of them or, should the disk fail now, none.
    const bool batched = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const Entry& e : entries) {
        switch (e.type) {
            case Type::Bool:
                write(e.key, e.type, "", e.value == "true" ? 1 : 0, 0);
                break;
            case Type::Int:
                write(e.key, e.type, "", std::strtoll(e.value.c_str(), nullptr, 10), 0);
                break;
            case Type::Float:
                write(e.key, e.type, "", 0, std::strtod(e.value.c_str(), nullptr));
                break;
            case Type::Text:
                write(e.key, e.type, e.value, 0, 0);
                break;
        }
    }
    if (batched && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        logError("KeyValueStore: the %zu entries read from the damaged store could not be written to %s: %s",
                 entries.size(), path_.c_str(), sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    recovering_ = wasRecovering;
}

KeyValueStore::FileContents KeyValueStore::readFile(const std::string& path) {
    storage::SalvageResult r = storage::salvageStoreFile(path, storage::LogAccess::InPlace);
    FileContents out;
    out.found = r.found;
    out.damaged = r.damaged;
    out.problem = std::move(r.problem);
    out.entries = std::move(r.entries);
    return out;
}

KeyValueStore::OpenResult KeyValueStore::tryOpen(const std::string& path, std::string& reason) {
    const bool existed = pathExists(path);
    if (existed && hasForeignHeader(path)) {
        reason = "not a database";
        return OpenResult::Unusable;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        // A file that is there but will not open (a folder, no permission) is moved aside; a file
        // that cannot even be created means the directory is not ours to write.
        return existed && ::access(parentDir(path).c_str(), W_OK) == 0 ? OpenResult::Unusable
                                                                       : OpenResult::CannotCreate;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    auto fail = [&](OpenResult result) {
        // A file we will not use is left as found: no checkpoint folds its log into it on the way out.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
        return result;
    };
    std::string mode;
    // The first statement reads the header: a file that is not a database fails here.
    if (!queryText(db, "PRAGMA journal_mode=WAL", mode, reason)) {
        int code = sqlite3_errcode(db) & 0xFF;
        bool dirWritable = ::access(parentDir(path).c_str(), W_OK) == 0;
        if ((code == SQLITE_CANTOPEN || code == SQLITE_READONLY || code == SQLITE_PERM) && !dirWritable)
            return fail(OpenResult::CannotCreate);
        return fail(OpenResult::Unusable);
    }
    if (mode != "wal")
        logWarning("KeyValueStore: %s stays in journal mode %s (WAL unavailable)", path.c_str(),
                   mode.c_str());
    // In WAL mode a commit is in the log file when its statement returns, so it survives the
    // process being killed; NORMAL leaves out the fsync per commit (only a power cut or an OS crash
    // can lose the last commits; the file stays consistent). The log is synced at each checkpoint.
    // A rollback journal keeps the full sync.
    std::string ignored;
    if (!queryText(db, mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", ignored,
                   reason))
        return fail(OpenResult::Unusable);
    std::string check;
    if (!queryText(db, "PRAGMA integrity_check", check, reason))
        return fail(OpenResult::Unusable);
    if (check != "ok") {
        // The check's report runs over several lines; the log line keeps to one.
        for (char& c : check)
            if (c == '\n')
                c = ' ';
        reason = "integrity check: " + check;
        return fail(OpenResult::Unusable);
    }
    if (!schemaMatches(db, reason))
        return fail(OpenResult::Unusable);
    char* err = nullptr;
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
        reason = std::string("creating the table: ") + (err ? err : "unknown error");
        sqlite3_free(err);
        bool dirWritable = ::access(parentDir(path).c_str(), W_OK) == 0;
        return fail(dirWritable ? OpenResult::Unusable : OpenResult::CannotCreate);
    }
    db_ = db;
    path_ = path;
    if (!prepareStatements()) {
        reason = std::string("preparing statements: ") + sqlite3_errmsg(db_);
        finalizeStatements();
        db_ = nullptr;
        path_.clear();
        return fail(OpenResult::Unusable);
    }
    return OpenResult::Ok;
}

bool KeyValueStore::openMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(kMemoryPath, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        logError("KeyValueStore: cannot open an in-memory store: %s",
                 db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    path_ = kMemoryPath;
    if (!prepareStatements()) {
        logError("KeyValueStore: cannot prepare the in-memory store: %s", sqlite3_errmsg(db_));
        close();
        return false;
    }
    return true;
}

bool KeyValueStore::prepareStatements() {
    return sqlite3_prepare_v2(db_, "SELECT type, value FROM kv WHERE key = ?1", -1, &selectStmt_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(db_,
                              "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                              -1, &upsertStmt_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &deleteStmt_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv ORDER BY key", -1, &allStmt_, nullptr) ==
               SQLITE_OK;
}

void KeyValueStore::finalizeStatements() {
    for (sqlite3_stmt** s : {&selectStmt_, &upsertStmt_, &deleteStmt_, &allStmt_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

void KeyValueStore::close() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!db_)
        return;
    finalizeStatements();
    if (sqlite3_close(db_) != SQLITE_OK)
        logWarning("KeyValueStore: closing %s: %s", path_.c_str(), sqlite3_errmsg(db_));
    db_ = nullptr;
    path_.clear();
}

bool KeyValueStore::readRow(const std::string& key, Type& type, sqlite3_stmt*& stmt) {
    stmt = nullptr;
    if (!db_)
        return false;
    sqlite3_reset(selectStmt_);
    sqlite3_bind_text(selectStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(selectStmt_);
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW) {
        logWarning("KeyValueStore: reading \"%s\" from %s: %s", key.c_str(), path_.c_str(),
                   sqlite3_errmsg(db_));
        sqlite3_reset(selectStmt_);
        return false;
    }
    bool known = false;
    type = typeFromColumn(sqlite3_column_int64(selectStmt_, 0), known);
    if (!known) {
        logWarning("KeyValueStore: \"%s\" in %s has an unknown type %lld; reading the default", key.c_str(),
                   path_.c_str(), static_cast<long long>(sqlite3_column_int64(selectStmt_, 0)));
        sqlite3_reset(selectStmt_);
        return false;
    }
    stmt = selectStmt_;
    return true;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Type type;
    sqlite3_stmt* stmt;
    if (!readRow(key, type, stmt))
        return defaultValue;
    bool v = type == Type::Bool ? sqlite3_column_int64(stmt, 1) != 0 : defaultValue;
    sqlite3_reset(stmt);
    return v;
}

bool KeyValueStore::readInteger(const std::string& key, int64_t& out) {
    Type type;
    sqlite3_stmt* stmt;
    if (!readRow(key, type, stmt))
        return false;
    bool ok = type == Type::Int;
    if (ok)
        out = sqlite3_column_int64(stmt, 1);
    sqlite3_reset(stmt);
    return ok;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    int64_t v;
    if (!readInteger(key, v))
        return defaultValue;
    // Cutting a wide value down would read as an unrelated number.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        logWarning("KeyValueStore: \"%s\" holds %" PRId64 ", beyond an int; reading the default", key.c_str(),
                   v);
        return defaultValue;
    }
    return static_cast<int>(v);
}

int64_t KeyValueStore::getInt64ForKey(const std::string& key, int64_t defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    int64_t v;
    return readInteger(key, v) ? v : defaultValue;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Type type;
    sqlite3_stmt* stmt;
    if (!readRow(key, type, stmt))
        return defaultValue;
    // SQLite keeps a NaN as NULL; it reads as the default.
    float v = type == Type::Float && sqlite3_column_type(stmt, 1) != SQLITE_NULL
                  ? static_cast<float>(sqlite3_column_double(stmt, 1))
                  : defaultValue;
    sqlite3_reset(stmt);
    return v;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Type type;
    sqlite3_stmt* stmt;
    if (!readRow(key, type, stmt))
        return defaultValue;
    std::string v = defaultValue;
    if (type == Type::Text) {
        const void* blob = sqlite3_column_blob(stmt, 1);
        int n = sqlite3_column_bytes(stmt, 1);
        v = blob ? std::string(static_cast<const char*>(blob), static_cast<size_t>(n)) : std::string();
    }
    sqlite3_reset(stmt);
    return v;
}

bool KeyValueStore::write(const std::string& key, Type type, const std::string& text, int64_t i, double d) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!db_) {
        logError("KeyValueStore: no store is open; \"%s\" was not saved", key.c_str());
        return false;
    }
    sqlite3_stmt* s = upsertStmt_;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, static_cast<int>(type));
    switch (type) {
        case Type::Bool:
        case Type::Int:
            sqlite3_bind_int64(s, 3, i);
            break;
        case Type::Float:
            sqlite3_bind_double(s, 3, d);
            break;
        case Type::Text:
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
    }
    // Autocommit: the statement is its own transaction, synced before step returns.
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        logError("KeyValueStore: saving \"%s\" to %s failed: %s", key.c_str(), path_.c_str(),
                 sqlite3_errmsg(db_));
        const int primary = rc & 0xFF;
        // Damage that the checks at open did not see shows on the first write (a header that makes
        // the file read-only, a broken page); without recovery no later save would reach the disk.
        if ((primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_READONLY) &&
            !recovering_ && recoverFromDamage())
            return write(key, type, text, i, d);
        return false;
    }
    return true;
}

bool KeyValueStore::recoverFromDamage() {
    if (path_.empty() || path_ == kMemoryPath)
        return false;
    recovering_ = true;
    const std::string path = path_;
    close();
    // Read past the damage, not only up to it: the listing of the open store stops at the first bad page.
    const storage::SalvageResult kept = storage::salvageStoreFile(path, storage::LogAccess::Copy);
    std::string aside = moveAside(path);
    logWarning(
        "KeyValueStore: the store %s was damaged; moved it to %s and started a fresh one with the %zu "
        "entries that could still be read",
        path.c_str(), aside.empty() ? "(nowhere: it could not be moved)" : aside.c_str(),
        kept.entries.size());
    std::string reason;
    bool ok = !aside.empty() && tryOpen(path, reason) == OpenResult::Ok;
    if (!ok) {
        logError("KeyValueStore: cannot start a fresh store %s (%s); keeping the player's data in memory",
                 path.c_str(), aside.empty() ? "the damaged file is still there" : reason.c_str());
        ok = openMemory();
    }
    if (ok)
        restore(kept.entries);
    recovering_ = false;
    return ok;
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    return write(key, Type::Bool, "", value ? 1 : 0, 0);
}
bool KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    return write(key, Type::Int, "", value, 0);
}
bool KeyValueStore::setInt64ForKey(const std::string& key, int64_t value) {
    return write(key, Type::Int, "", value, 0);
}
bool KeyValueStore::setFloatForKey(const std::string& key, float value) {
    return write(key, Type::Float, "", 0, static_cast<double>(value));
}
bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    return write(key, Type::Text, value, 0, 0);
}

bool KeyValueStore::hasKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Type type;
    sqlite3_stmt* stmt;
    if (!readRow(key, type, stmt))
        return false;
    sqlite3_reset(stmt);
    return true;
}

bool KeyValueStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!db_)
        return false;
    sqlite3_reset(deleteStmt_);
    sqlite3_bind_text(deleteStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(deleteStmt_);
    sqlite3_reset(deleteStmt_);
    if (rc != SQLITE_DONE) {
        logWarning("KeyValueStore: deleting \"%s\" from %s failed: %s", key.c_str(), path_.c_str(),
                   sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

std::vector<KeyValueStore::Entry> KeyValueStore::allEntries() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<Entry> out;
    if (!db_)
        return out;
    sqlite3_reset(allStmt_);
    int rc;
    while ((rc = sqlite3_step(allStmt_)) == SQLITE_ROW) {
        Entry e;
        if (storage::entryFromRow(allStmt_, 0, e))
            out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE)
        logWarning("KeyValueStore: listing %s: %s", path_.c_str(), sqlite3_errmsg(db_));
    sqlite3_reset(allStmt_);
    return out;
}

}  // namespace eng
