#pragma once
// The persistent key-value store of the player's data: SQLite in WAL mode, one row per key with its
// type. Every set is written through as its own transaction before it returns, so a value that was
// set survives a crash right after. A value read with another type than it was stored with reads
// as the caller's default. A store that cannot be opened or is corrupt is moved aside (renamed with
// a ".corrupt-<time>" suffix) with a log line, and a fresh one is started that carries every entry
// that could still be read from it: only the rows on damaged pages are lost.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class KeyValueStore {
public:
    enum class Type { Bool = 0, Int = 1, Float = 2, Text = 3 };
    struct Entry {
        std::string key;
        Type type;
        std::string value;  // as text: "true"/"false", decimal, or the text itself
    };

    // The store the game uses, at "<writable path>/<kDefaultFileName>", opened on first use; when
    // the writable path has changed since, get() closes the old file and opens the new one. Always
    // the same object, so a reference kept from get() stays valid. In memory when no writable path
    // is set or the folder cannot hold the file.
    static KeyValueStore& get();
    static constexpr const char* kDefaultFileName = "corvanta.db";
    // Closes the shared store so the next get() opens the file at the current writable path (tests, tools).
    static void resetShared();

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates) the file; recovers from a corrupt file as described above.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // The file in use; ":memory:" when the data directory could not hold a store.
    const std::string& getPath() const { return path_; }
    bool isInMemory() const { return db_ != nullptr && path_ == kMemoryPath; }
    static constexpr const char* kMemoryPath = ":memory:";

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    int64_t getInt64ForKey(const std::string& key, int64_t defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // Each returns false (with a log line) when the write did not reach the disk.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setInt64ForKey(const std::string& key, int64_t value);
    bool setFloatForKey(const std::string& key, float value);
    bool setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    bool deleteValueForKey(const std::string& key);
    // Every entry, sorted by key.
    std::vector<Entry> allEntries();

    // "bool", "int", "float", "text".
    static const char* typeName(Type type);

    // What a store file holds, read without writing: the file and its write-ahead log are left as
    // they were (no move, no checkpoint, no lock held after). Like any second reader of a running
    // game it may bring the log's shared-memory index up to date.
    struct FileContents {
        bool found = false;          // a file is there
        bool damaged = false;        // some of it could not be read, or it failed its check
        std::string problem;         // what was wrong, when damaged
        std::vector<Entry> entries;  // every entry that could be read, sorted by key
    };
    static FileContents readFile(const std::string& path);

private:
    enum class OpenResult { Ok, Unusable, CannotCreate };
    bool openFile(const std::string& path);
    // A write found the file damaged after it opened cleanly: keep what can still be read, move the
    // file aside, start a fresh one and write the kept entries back. False when no fresh file opens.
    bool recoverFromDamage();
    // Moves the file and its side files to a ".corrupt-<time>" name; "" when it could not be moved.
    static std::string moveAside(const std::string& path);
    // Writes entries read from a damaged file into the store now open.
    void restore(const std::vector<Entry>& entries);
    bool recovering_ = false;
    OpenResult tryOpen(const std::string& path, std::string& reason);
    bool openMemory();
    bool prepareStatements();
    void finalizeStatements();
    bool write(const std::string& key, Type type, const std::string& text, int64_t i, double d);
    bool readRow(const std::string& key, Type& type, sqlite3_stmt*& stmt);
    bool readInteger(const std::string& key, int64_t& out);

    sqlite3* db_ = nullptr;
    std::string path_;
    sqlite3_stmt* selectStmt_ = nullptr;
    sqlite3_stmt* upsertStmt_ = nullptr;
    sqlite3_stmt* deleteStmt_ = nullptr;
    sqlite3_stmt* allStmt_ = nullptr;
    // Platform callbacks may reach the store from other threads; the cached statements are shared.
    std::recursive_mutex mutex_;
};

}  // namespace eng
