/*
 * Damages store files in many ways, opens them through KeyValueStore and checks that each bad one
 * is moved aside and replaced by a working store at the same path. The table of bad files pairs a
 * way of making one with the least number of entries that must survive, and a single parameterised
 * test runs through it. The remaining tests cover side files, name clashes, healthy and empty
 * files, WAL mode, and damage that shows only on the first write. The expected name of the moved
 * file is built from the engine's clock.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/WallClock.h"
#include "support/TestEnv.h"

namespace {

using eng::KeyValueStore;

// Anything at the path counts, a directory or a dangling link included, because lstat does not
// follow links.
bool exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// The shared file helpers, under this file's names.
void writeBytes(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(kit::writeFile(path, bytes)) << path;
}
std::string readBytes(const std::string& path) {
    return kit::readFile(path);
}

// Opening creates the file if there is none, so this gives a sound SQLite database whose only
// fault is its schema.
void execSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A healthy store of several pages, closed so everything sits in the main file.
void writeFullStore(const std::string& path) {
    KeyValueStore s;
    ASSERT_TRUE(s.open(path));
    // The values alone come to 40,000 bytes, about ten pages of 4096, so the cases that cut or
    // overwrite pages have something to hit.
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(s.setStringForKey("key" + std::to_string(i), std::string(100, 'v')));
    s.close();
}

struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    // The fewest of the 400 entries of writeFullStore the fresh store must carry over (none where the
    // file never held them, or where the pages that held them are gone).
    size_t keptAtLeast = 0;
};

const BadFile kBadFiles[] = {
    {"GarbageBytes", [](const std::string& p) { writeBytes(p, std::string(4096, '\xA7') + "not a store"); }},
    {"HeaderThenGarbage",
     [](const std::string& p) {
         // The text has 15 characters; the length of 16 takes in the closing zero byte, which
         // belongs to SQLite's file signature. The file thus passes for a database until the rest
         // of the header is read.
         writeBytes(p, std::string("SQLite format 3", 16) + std::string(8000, '\x11'));
     }},
    {"Truncated",
     [](const std::string& p) {
         writeFullStore(p);
         // Keeps three whole pages and 100 bytes of a fourth, so the file ends in the middle of a
         // page.
         ASSERT_EQ(::truncate(p.c_str(), 4096 * 3 + 100), 0);
     }},
    {"PageOverwritten",
     [](const std::string& p) {
         writeFullStore(p);
         std::string bytes = readBytes(p);
         // Makes sure the page overwritten next really lies inside the file.
         ASSERT_GT(bytes.size(), 4096u * 4);
         // Bytes 8192 to 12287 are the third page. The pattern destroys that page and leaves its
         // neighbours and the file's length as they were.
         for (size_t i = 4096 * 2; i < 4096 * 3; ++i) bytes[i] = static_cast<char>(i * 31);
         writeBytes(p, bytes);
     },
     400},  // the page is the key index's: every row is still in the table
    {"OtherTables",
     [](const std::string& p) { execSql(p, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"KvWithOtherColumns", [](const std::string& p) { execSql(p, "CREATE TABLE kv (k TEXT, v TEXT)"); }},
    {"KeyNotPrimary",
     [](const std::string& p) { execSql(p, "CREATE TABLE kv (key TEXT, type INTEGER, value)"); }},
    {"TriggerOnKv",
     [](const std::string& p) {
         // The table has the columns the store expects, so looking at those alone would accept it.
         // The trigger makes each insert fail, and this has to be noticed at open.
         execSql(p,
                 "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                 "CREATE TRIGGER no_writes BEFORE INSERT ON kv BEGIN SELECT RAISE(FAIL, 'no'); END;");
     }},
    {"DirectoryInTheWay", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); }},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the type. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class KeyValueStoreRecovery : public test::EngineTest, public ::testing::WithParamInterface<BadFile> {
protected:
    void TearDown() override {
        KeyValueStore::resetShared();
        test::EngineTest::TearDown();
    }
};

TEST_P(KeyValueStoreRecovery, MovesTheFileAsideWithOneLogLineAndStartsFreshWithWhatCouldBeRead) {
    const std::string path = dataDir() + "/corvanta.db";
    GetParam().make(path);
    ASSERT_TRUE(exists(path));
    // Some makers open a store or database of their own, so the log is emptied to leave just the
    // lines of the open under test.
    clearLog();

    KeyValueStore store;
    // Recovery happens inside open, which still succeeds. The two checks that follow rule out a
    // fallback to memory or to another path.
    ASSERT_TRUE(store.open(path));
    EXPECT_FALSE(store.isInMemory());
    EXPECT_EQ(store.getPath(), path);

    const std::string aside = path + ".corrupt-" + std::to_string(eng::WallClock::now());
    EXPECT_TRUE(exists(aside));
    int lines = 0;
    for (const std::string& l : logLines())
        if (l.find(path) != std::string::npos && l.find(aside) != std::string::npos)
            ++lines;
    // Only lines that name the new place are counted, so other messages during the open do not
    // matter.
    EXPECT_EQ(lines, 1);

    const std::vector<KeyValueStore::Entry> kept = store.allEntries();
    // The lower bound is 400 where the damage spares the rows and 0 elsewhere. The upper one
    // catches entries carried over twice or made up.
    EXPECT_GE(kept.size(), GetParam().keptAtLeast);
    EXPECT_LE(kept.size(), 400u);
    for (const KeyValueStore::Entry& e : kept) {
        // A search that may match only at position 0 is a test for the prefix.
        EXPECT_EQ(e.key.rfind("key", 0), 0u) << e.key;
        EXPECT_EQ(e.value, std::string(100, 'v')) << "a carried entry is the one that was written: " << e.key;
    }
    if (GetParam().keptAtLeast == 0) {
        EXPECT_EQ(store.getIntegerForKey("key1", -1), -1);
    }
    ASSERT_TRUE(store.setIntegerForKey("bestScore", 1200));
    // Closing and opening again shows that the replacement is a valid file on disk and is not
    // itself taken for a damaged one.
    store.close();
    clearLog();
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getIntegerForKey("bestScore"), 1200);
    EXPECT_FALSE(logged("unusable")) << "the fresh store must open cleanly";
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreRecovery, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& p) { return p.param.name; });

class KeyValueStoreRecoveryFiles : public test::EngineTest {};

TEST_F(KeyValueStoreRecoveryFiles, SideFilesMoveWithTheStoreAndAnEarlierCopyIsKept) {
    const std::string path = dataDir() + "/corvanta.db";
    const std::string aside = path + ".corrupt-" + std::to_string(eng::WallClock::now());
    writeBytes(path, std::string(1000, 'x'));
    // SQLite finds these files by the name of the database plus a suffix. Left in place, they
    // would be taken as belonging to the fresh store.
    writeBytes(path + "-wal", "stale wal");
    writeBytes(path + "-shm", "stale shm");
    {
        // The block ends the store's life, so the files are released before they are read back.
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
    }
    EXPECT_EQ(readBytes(aside), std::string(1000, 'x'));
    // The suffix comes after the new name, so the moved files still belong together by SQLite's
    // naming rule.
    EXPECT_EQ(readBytes(aside + "-wal"), "stale wal");
    EXPECT_EQ(readBytes(aside + "-shm"), "stale shm");

    // A second bad file within the same second must not overwrite the first copy.
    writeBytes(path, std::string(1000, 'y'));
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
    }
    EXPECT_EQ(readBytes(aside), std::string(1000, 'x'));
    // The plain name is taken by the first copy, so the second gets a number, starting at 2.
    EXPECT_EQ(readBytes(aside + "-2"), std::string(1000, 'y'));
}

TEST_F(KeyValueStoreRecoveryFiles, AHealthyStoreIsNeverMovedAndKeepsItsData) {
    const std::string path = dataDir() + "/corvanta.db";
    writeFullStore(path);
    // Filling the store may have logged something; from here on a healthy open has to be silent.
    clearLog();
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(store.allEntries().size(), 400u);
    EXPECT_FALSE(exists(path + ".corrupt-" + std::to_string(eng::WallClock::now())));
}

TEST_F(KeyValueStoreRecoveryFiles, TheFileIsInWalModeAndASetIsVisibleToAnotherConnectionAtOnce) {
    const std::string path = dataDir() + "/corvanta.db";
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.setIntegerForKey("bestScore", 31));
    // Bytes 18 and 19 of the header are the read and write format versions: 2 means WAL.
    std::string header = readBytes(path).substr(0, 20);
    // Fatal, because the bytes at 18 and 19 are read next.
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);

    // No transaction is left open after a set: another process's connection reads the value.
    sqlite3* other = nullptr;
    // The first store stays open meanwhile, so this is a true second connection, and a read-only
    // one that cannot repair anything itself.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM kv WHERE key = 'bestScore'", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 31);
    // The statement has to go first, since SQLite refuses to close a connection that still has
    // one.
    sqlite3_finalize(stmt);
    sqlite3_close(other);
}

TEST_F(KeyValueStoreRecoveryFiles, AnEmptyFileIsAFreshStore) {
    const std::string path = dataDir() + "/corvanta.db";
    // SQLite takes a file of zero length for a new database, so it must not be treated as damage.
    writeBytes(path, "");
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_FALSE(logged("unusable"));
    EXPECT_TRUE(store.setBoolForKey("sound", true));
    EXPECT_TRUE(store.getBoolForKey("sound"));
}

}  // namespace

namespace {

// A header that makes the file read-only (a write format SQLite does not know) passes every check
// at open; the first write finds it. The store then moves it aside and keeps what it could read.
TEST_F(KeyValueStoreRecoveryFiles, AFileThatTurnsOutReadOnlyOnTheFirstWriteIsReplacedWithItsEntries) {
    const std::string path = dataDir() + "/corvanta.db";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.setIntegerForKey("bestScoreNum", 4200));
        ASSERT_TRUE(store.setStringForKey("gameInfo", "120;0&0"));
        // Closing brings the entries into the main file, the one whose header is changed below.
        store.close();
    }
    std::string bytes = readBytes(path);
    // The SQLite header is 100 bytes long, so a larger file surely contains the byte changed next.
    ASSERT_GT(bytes.size(), 100u);
    bytes[18] = 3;  // file format write version: unknown, so the file opens read-only
    writeBytes(path, bytes);

    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    // This one call has to notice the failure, replace the file, carry over the old entries and
    // write again, and the caller sees a plain success.
    EXPECT_TRUE(store.setIntegerForKey("playTimes", 11));
    EXPECT_TRUE(logged("was damaged; moved it to"));
    EXPECT_EQ(store.getIntegerForKey("playTimes"), 11);
    EXPECT_EQ(store.getIntegerForKey("bestScoreNum"), 4200) << "entries that could be read are kept";
    EXPECT_EQ(store.getStringForKey("gameInfo"), "120;0&0");
    store.close();
    // A second object reads from disk, so the value cannot come from anything the first one kept
    // in memory.
    KeyValueStore again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.getIntegerForKey("playTimes"), 11) << "the fresh file holds the new write";
}

}  // namespace
