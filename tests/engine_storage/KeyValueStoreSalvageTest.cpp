// Damaged store files: what can still be read is carried into the fresh store (the best score
// above all), and reading a file for a dump changes nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/WallClock.h"
#include "support/TestEnv.h"
#include "support/kit/Files.h"

namespace {

using eng::KeyValueStore;

constexpr int kRows = 400;
constexpr size_t kPage = 4096;

bool exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

std::string readBytes(const std::string& path) {
    return kit::readFile(path);
}

void writeBytes(const std::string& path, const std::string& bytes) {
    kit::writeFile(path, bytes);
}

std::string keyName(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "key%03d", i);
    return buf;
}

// A value that names its row, so the page holding it can be found in the file.
std::string valueOf(int i) {
    return "value-of-" + keyName(i) + "-" + std::string(80, 'v');
}

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
}

void insert(sqlite3* db, const std::string& key, int type, const std::string& text, long long number) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", -1,
                                 &s, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, type);
    if (type == 3)
        sqlite3_bind_text(s, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_int64(s, 3, number);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
}

// A store in our format: the best score written first (so it sits on the first page of rows), then
// kRows texts, in one transaction, closed so everything is in the main file.
void writeStore(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    exec(db, "BEGIN");
    insert(db, "bestScoreNum", 1, "", 4200);
    for (int i = 0; i < kRows; ++i) insert(db, keyName(i), 3, valueOf(i), 0);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The index of the page of `bytes` that holds `marker`.
size_t pageHolding(const std::string& bytes, const std::string& marker) {
    size_t at = bytes.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return at == std::string::npos ? 0 : at / kPage;
}

void scramble(std::string& bytes, size_t from, size_t to) {
    for (size_t i = from; i < to && i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 31 + 7) & 0xFF);
}

struct Damage {
    const char* name;
    std::function<void(std::string& bytes)> apply;
    int lostAtMost;  // rows of the kRows texts that may be gone
    int lostRow;     // a row that must be gone (-1: none)
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

const Damage kDamage[] = {
    {"LeafPageInTheMiddle",
     [](std::string& b) {
         size_t page = pageHolding(b, valueOf(200));
         scramble(b, page * kPage, (page + 1) * kPage);
     },
     60, 200},
    {"TwoLeafPages",
     [](std::string& b) {
         for (int row : {120, 300}) {
             size_t page = pageHolding(b, valueOf(row));
             scramble(b, page * kPage, (page + 1) * kPage);
         }
     },
     120, 300},
    {"HeaderOverwritten", [](std::string& b) { scramble(b, 0, 100); }, 0, -1},
    {"MagicZeroed", [](std::string& b) { b.replace(0, 16, std::string(16, '\0')); }, 0, -1},
    {"PageSizeBroken",
     [](std::string& b) {
         b[16] = 0x12;
         b[17] = 0x34;
     },
     0, -1},
};

class KeyValueStoreSalvage : public test::EngineTest, public ::testing::WithParamInterface<Damage> {
protected:
    std::string path() const { return dataDir() + "/corvanta.db"; }
    // The damaged file; its bytes as they were made.
    std::string makeDamaged() {
        writeStore(path());
        std::string bytes = readBytes(path());
        EXPECT_GT(bytes.size(), 12 * kPage);
        GetParam().apply(bytes);
        writeBytes(path(), bytes);
        return bytes;
    }
    void expectCarried(const std::vector<KeyValueStore::Entry>& entries) {
        const Damage& d = GetParam();
        int texts = 0;
        bool best = false, lost = true;
        for (const auto& e : entries) {
            if (e.key == "bestScoreNum") {
                best = e.type == KeyValueStore::Type::Int && e.value == "4200";
                continue;
            }
            int i = std::stoi(e.key.substr(3));
            EXPECT_EQ(e.value, valueOf(i)) << "a carried entry is the one written: " << e.key;
            ++texts;
            if (i == d.lostRow)
                lost = false;
        }
        EXPECT_TRUE(best) << "the best score's row is readable, so it survives";
        EXPECT_GE(texts, kRows - d.lostAtMost);
        if (d.lostRow >= 0) {
            EXPECT_TRUE(lost) << "a row on a damaged page cannot be read";
            EXPECT_LT(texts, kRows);
        } else {
            EXPECT_EQ(texts, kRows);
        }
    }
};

TEST_P(KeyValueStoreSalvage, TheFreshStoreCarriesEveryEntryThatCouldBeRead) {
    const std::string damaged = makeDamaged();
    clearLog();
    KeyValueStore store;
    ASSERT_TRUE(store.open(path()));
    EXPECT_FALSE(store.isInMemory());
    const std::string aside = path() + ".corrupt-" + std::to_string(eng::WallClock::now());
    ASSERT_TRUE(exists(aside));
    EXPECT_EQ(readBytes(aside), damaged) << "the copy moved aside is the file as it was found";
    EXPECT_TRUE(logged("started a fresh one with the")) << "the log line counts what was kept";
    expectCarried(store.allEntries());
    EXPECT_EQ(store.getIntegerForKey("bestScoreNum"), 4200);

    // The fresh file is whole: it opens without a word and keeps the entries.
    store.close();
    clearLog();
    KeyValueStore again;
    ASSERT_TRUE(again.open(path()));
    EXPECT_FALSE(logged("unusable")) << logLines().size();
    EXPECT_EQ(again.getIntegerForKey("bestScoreNum"), 4200);
}

TEST_P(KeyValueStoreSalvage, ReadingTheFileForADumpChangesNothing) {
    const std::string damaged = makeDamaged();
    KeyValueStore::FileContents c = KeyValueStore::readFile(path());
    EXPECT_TRUE(c.found);
    EXPECT_TRUE(c.damaged);
    EXPECT_FALSE(c.problem.empty());
    expectCarried(c.entries);
    EXPECT_EQ(readBytes(path()), damaged);
    EXPECT_FALSE(exists(path() + "-wal"));
    EXPECT_FALSE(exists(path() + "-shm"));
    EXPECT_FALSE(exists(path() + ".corrupt-" + std::to_string(eng::WallClock::now())));
}

INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreSalvage, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<Damage>& p) { return p.param.name; });

// What a crash leaves: the main file and a write-ahead log that was never checkpointed.
class KeyValueStoreCrashLeftovers : public test::EngineTest {
protected:
    std::string path() const { return dataDir() + "/corvanta.db"; }
    // A store of kRows rows checkpointed into the main file, then `updates` single-row transactions
    // (the best score first) that sit only in the log; copied while still open, as a crash leaves it.
    void makeSnapshot(int updates) {
        const std::string live = dataDir() + "/live.db";
        writeStore(live);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
        exec(db, "PRAGMA wal_autocheckpoint=0");
        insert(db, "bestScoreNum", 1, "", 5100);
        for (int i = 0; i < updates; ++i) insert(db, "late" + std::to_string(i), 1, "", i);
        writeBytes(path(), readBytes(live));
        writeBytes(path() + "-wal", readBytes(live + "-wal"));
        sqlite3_close(db);
    }
};

TEST_F(KeyValueStoreCrashLeftovers, ATornLogLosesOnlyItsTornTransactionAndTheFileStays) {
    makeSnapshot(20);
    std::string wal = readBytes(path() + "-wal");
    ASSERT_GT(wal.size(), 2 * kPage);
    wal.resize(wal.size() - 100);  // the last frame is cut short
    writeBytes(path() + "-wal", wal);
    clearLog();

    KeyValueStore store;
    ASSERT_TRUE(store.open(path()));
    EXPECT_FALSE(logged("unusable")) << "a torn log is not damage";
    EXPECT_FALSE(exists(path() + ".corrupt-" + std::to_string(eng::WallClock::now())));
    EXPECT_EQ(store.getIntegerForKey("bestScoreNum"), 5100);
    EXPECT_EQ(store.getIntegerForKey("late18", -1), 18);
    EXPECT_EQ(store.getIntegerForKey("late19", -1), -1) << "the torn transaction never committed";
    EXPECT_EQ(store.getStringForKey(keyName(399)), valueOf(399));
}

TEST_F(KeyValueStoreCrashLeftovers, ADamagedPageBesideALiveLogKeepsTheLoggedBestScore) {
    makeSnapshot(3);
    std::string bytes = readBytes(path());
    size_t page = pageHolding(bytes, valueOf(250));
    scramble(bytes, page * kPage, (page + 1) * kPage);
    writeBytes(path(), bytes);
    const std::string wal = readBytes(path() + "-wal");

    // Read for a dump: the log is applied, nothing beside the file is made or changed.
    KeyValueStore::FileContents c = KeyValueStore::readFile(path());
    EXPECT_TRUE(c.damaged);
    bool best = false;
    for (const auto& e : c.entries) best = best || (e.key == "bestScoreNum" && e.value == "5100");
    EXPECT_TRUE(best) << "the best score in the log is read";
    EXPECT_EQ(readBytes(path()), bytes);
    EXPECT_EQ(readBytes(path() + "-wal"), wal);
    EXPECT_FALSE(exists(path() + "-shm"));

    // Opened by the game: moved aside with its log, the fresh store starts from what was read.
    KeyValueStore store;
    ASSERT_TRUE(store.open(path()));
    const std::string aside = path() + ".corrupt-" + std::to_string(eng::WallClock::now());
    EXPECT_EQ(readBytes(aside + "-wal"), wal);
    EXPECT_EQ(store.getIntegerForKey("bestScoreNum"), 5100);
    EXPECT_EQ(store.getIntegerForKey("late2", -1), 2);
    EXPECT_EQ(store.getStringForKey(keyName(0)), valueOf(0));
    EXPECT_EQ(store.getStringForKey(keyName(399)), valueOf(399));
    EXPECT_EQ(store.getStringForKey(keyName(250), "gone"), "gone");
}

TEST_F(KeyValueStoreCrashLeftovers, AHealthyOrMissingFileReadsAsItIs) {
    KeyValueStore::FileContents none = KeyValueStore::readFile(path());
    EXPECT_FALSE(none.found);
    EXPECT_FALSE(exists(path())) << "reading does not create the file";

    writeStore(path());
    KeyValueStore::FileContents c = KeyValueStore::readFile(path());
    EXPECT_TRUE(c.found);
    EXPECT_FALSE(c.damaged) << c.problem;
    EXPECT_EQ(c.entries.size(), static_cast<size_t>(kRows) + 1);
    EXPECT_EQ(c.entries.front().key, "bestScoreNum") << "sorted by key";
}

}  // namespace
