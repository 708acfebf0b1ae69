/*
 * These tests pin down what callers of the key-value store may rely on: typed values read back
 * exactly, also after the file is closed and reopened, and a missing key or a key of another type
 * yields the caller's default. The fixture opens a store in the test's data directory, and a table
 * of typed cases runs each value through the same write, read, reopen and delete sequence. Later
 * tests cover listing, a closed store and the shared instance, which follows the writable path and
 * falls back to memory when no file can be made there. The shared-store tests change process-wide
 * state, so the order of path change, reset and next access matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "support/TestEnv.h"

namespace {

using eng::KeyValueStore;

class KeyValueStoreTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first and dataDir() is asked only afterwards; tear-down mirrors
        // this, closing the store before the base cleans up.
        test::EngineTest::SetUp();
        path_ = dataDir() + "/store.db";
        ASSERT_TRUE(store_.open(path_));
    }
    void TearDown() override {
        store_.close();
        test::EngineTest::TearDown();
    }
    // Closes and opens the same object on the same path, so whatever is read next has outlived the
    // close. A failed ASSERT here returns only from this helper, and the calling test goes on with
    // the store as it is.
    void reopen() {
        store_.close();
        ASSERT_TRUE(store_.open(path_));
    }

    std::string path_;
    // Belongs to the fixture and uses store.db, apart from the shared store's corvanta.db, so the
    // two never see each other's keys.
    KeyValueStore store_;
};

// One typed value: how to write it and how to check it reads back (and that a missing key gives
// the caller's default for the same getter).
struct RoundTrip {
    // Becomes the suffix of the generated test name, so it has to be unique in the table and made
    // of characters GoogleTest accepts there.
    const char* name;
    // Returns the setter's own result, which the test asserts before it reads anything back.
    std::function<bool(KeyValueStore&, const std::string&)> set;
    // The default in force here differs from the stored value, so a getter that falls back to it
    // fails the check. IntZero, for instance, stores 0 and reads with 7.
    std::function<void(KeyValueStore&, const std::string&)> expectStored;
    // Runs before the key is written and again after it is deleted. Some cases pass a default and
    // others leave it out, which also checks the getters' built-in ones: false, 0 and the empty
    // text.
    std::function<void(KeyValueStore&, const std::string&)> expectDefault;
};

std::string withNul() {
    // The explicit length 3 keeps the zero byte and the b; built from the bare literal, the string
    // would stop at the zero and hold only "a".
    return std::string("a\0b", 3);
}

const RoundTrip kRoundTrips[] = {
    {"BoolTrue", [](KeyValueStore& s, const std::string& k) { return s.setBoolForKey(k, true); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_TRUE(s.getBoolForKey(k, false)); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_TRUE(s.getBoolForKey(k, true)); }},
    {"BoolFalse", [](KeyValueStore& s, const std::string& k) { return s.setBoolForKey(k, false); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_FALSE(s.getBoolForKey(k, true)); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_FALSE(s.getBoolForKey(k)); }},
    {"IntZero", [](KeyValueStore& s, const std::string& k) { return s.setIntegerForKey(k, 0); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getIntegerForKey(k, 7), 0); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getIntegerForKey(k, 7), 7); }},
    {"IntMin",
     [](KeyValueStore& s, const std::string& k) {
         return s.setIntegerForKey(k, std::numeric_limits<int>::min());
     },
     [](KeyValueStore& s, const std::string& k) {
         EXPECT_EQ(s.getIntegerForKey(k, 7), std::numeric_limits<int>::min());
     },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getIntegerForKey(k), 0); }},
    {"IntMax",
     [](KeyValueStore& s, const std::string& k) {
         return s.setIntegerForKey(k, std::numeric_limits<int>::max());
     },
     [](KeyValueStore& s, const std::string& k) {
         EXPECT_EQ(s.getIntegerForKey(k, 7), std::numeric_limits<int>::max());
     },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getIntegerForKey(k, -3), -3); }},
    {"Int64Wide",
     [](KeyValueStore& s, const std::string& k) { return s.setInt64ForKey(k, INT64_C(1) << 40); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getInt64ForKey(k, 1), INT64_C(1) << 40); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getInt64ForKey(k, -9), -9); }},
    {"Int64Min",
     [](KeyValueStore& s, const std::string& k) {
         return s.setInt64ForKey(k, std::numeric_limits<int64_t>::min());
     },
     [](KeyValueStore& s, const std::string& k) {
         EXPECT_EQ(s.getInt64ForKey(k, 1), std::numeric_limits<int64_t>::min());
     },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getInt64ForKey(k), 0); }},
    {"FloatFraction", [](KeyValueStore& s, const std::string& k) { return s.setFloatForKey(k, 0.1f); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getFloatForKey(k, 2.f), 0.1f); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getFloatForKey(k, 2.5f), 2.5f); }},
    {"FloatInfinity",
     [](KeyValueStore& s, const std::string& k) {
         return s.setFloatForKey(k, -std::numeric_limits<float>::infinity());
     },
     [](KeyValueStore& s, const std::string& k) {
         EXPECT_EQ(s.getFloatForKey(k), -std::numeric_limits<float>::infinity());
     },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getFloatForKey(k), 0.f); }},
    {"TextEmpty", [](KeyValueStore& s, const std::string& k) { return s.setStringForKey(k, ""); },
     [](KeyValueStore& s, const std::string& k) {
         // An empty text is a stored value, not a missing one: the getter must give "" rather than
         // "dflt", and hasKey must agree.
         EXPECT_EQ(s.getStringForKey(k, "dflt"), "");
         EXPECT_TRUE(s.hasKey(k));
     },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getStringForKey(k, "dflt"), "dflt"); }},
    {"TextUtf8AndSeparators",
     [](KeyValueStore& s, const std::string& k) { return s.setStringForKey(k, "1,2;é_中|"); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getStringForKey(k), "1,2;é_中|"); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getStringForKey(k), ""); }},
    {"TextWithNul", [](KeyValueStore& s, const std::string& k) { return s.setStringForKey(k, withNul()); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getStringForKey(k), withNul()); },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getStringForKey(k, "x"), "x"); }},
    {"TextLong",
     [](KeyValueStore& s, const std::string& k) { return s.setStringForKey(k, std::string(100000, 'z')); },
     [](KeyValueStore& s, const std::string& k) {
         EXPECT_EQ(s.getStringForKey(k), std::string(100000, 'z'));
     },
     [](KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getStringForKey(k), ""); }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to sit in RoundTrip's namespace.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

class KeyValueStoreRoundTrip : public KeyValueStoreTest, public ::testing::WithParamInterface<RoundTrip> {};

// Every key goes through the full cycle and is deleted at the end, so the next key starts with an
// empty store.
TEST_P(KeyValueStoreRoundTrip, ReadsBackBeforeAndAfterReopenAndMissingKeyGivesDefault) {
    const RoundTrip& c = GetParam();
    // Keys that would break hand-built SQL are ordinary keys here.
    for (const std::string key : {"plain", "it's'; DROP TABLE kv; --", "", "gameInfo"}) {
        SCOPED_TRACE("key '" + key + "'");
        c.expectDefault(store_, key);
        EXPECT_FALSE(store_.hasKey(key));
        ASSERT_TRUE(c.set(store_, key));
        c.expectStored(store_, key);
        reopen();
        // The second check catches a value that was held only by the open object and never reached
        // the file.
        c.expectStored(store_, key);
        EXPECT_TRUE(store_.deleteValueForKey(key));
        c.expectDefault(store_, key);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, KeyValueStoreRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& p) { return p.param.name; });

TEST_F(KeyValueStoreTest, ReadingWithAnotherTypeGivesTheCallersDefault) {
    ASSERT_TRUE(store_.setBoolForKey("b", true));
    ASSERT_TRUE(store_.setIntegerForKey("i", 5));
    ASSERT_TRUE(store_.setFloatForKey("f", 1.5f));
    ASSERT_TRUE(store_.setStringForKey("s", "12"));

    // The stored true must not turn into 1, and the default -1 tells the two apart.
    EXPECT_EQ(store_.getIntegerForKey("b", -1), -1);
    EXPECT_EQ(store_.getFloatForKey("b", -1.f), -1.f);
    EXPECT_EQ(store_.getStringForKey("b", "d"), "d");

    // Both defaults are tried because one alone proves little: a getter that turned 5 into true
    // would pass the first check and fail the second.
    EXPECT_TRUE(store_.getBoolForKey("i", true));
    EXPECT_FALSE(store_.getBoolForKey("i", false));
    EXPECT_EQ(store_.getFloatForKey("i", -1.f), -1.f);
    EXPECT_EQ(store_.getStringForKey("i", "d"), "d");

    EXPECT_EQ(store_.getIntegerForKey("f", -1), -1);
    EXPECT_EQ(store_.getInt64ForKey("f", -1), -1);
    EXPECT_EQ(store_.getStringForKey("f", "d"), "d");

    // A text that looks like a number is still a text.
    EXPECT_EQ(store_.getIntegerForKey("s", -1), -1);
    EXPECT_EQ(store_.getFloatForKey("s", -1.f), -1.f);
    EXPECT_FALSE(store_.getBoolForKey("s", false));
}

TEST_F(KeyValueStoreTest, IntAndInt64ShareOneTypeAndAWideValueReadsAsIntDefault) {
    ASSERT_TRUE(store_.setIntegerForKey("n", -42));
    // Written as an int and read as 64 bits, a negative number has to keep its sign.
    EXPECT_EQ(store_.getInt64ForKey("n", 0), -42);
    ASSERT_TRUE(store_.setInt64ForKey("n", 1234567));
    EXPECT_EQ(store_.getIntegerForKey("n", 0), 1234567);

    // Cut to 32 bits this would read as 1; the caller's default is the honest answer.
    ASSERT_TRUE(store_.setInt64ForKey("wide", (INT64_C(1) << 32) + 1));
    EXPECT_EQ(store_.getIntegerForKey("wide", -5), -5);
    // The refused read is also logged, and the message has to contain the key.
    EXPECT_TRUE(logged("wide"));
    // Only the narrow getter refuses the value; the stored number stays whole and the 64-bit
    // getter still returns 4294967297.
    EXPECT_EQ(store_.getInt64ForKey("wide", -5), (INT64_C(1) << 32) + 1);
}

TEST_F(KeyValueStoreTest, ASetReplacesTheValueAndItsType) {
    ASSERT_TRUE(store_.setIntegerForKey("k", 3));
    ASSERT_TRUE(store_.setStringForKey("k", "three"));
    EXPECT_EQ(store_.getIntegerForKey("k", -1), -1);
    EXPECT_EQ(store_.getStringForKey("k"), "three");
    reopen();
    // A single entry after reopening shows that the second set replaced the first in the file
    // instead of adding a row beside it.
    ASSERT_EQ(store_.allEntries().size(), 1u);
    EXPECT_EQ(store_.allEntries()[0].type, KeyValueStore::Type::Text);
}

TEST_F(KeyValueStoreTest, AllEntriesAreSortedByKeyWithTextValues) {
    // The keys are written out of order on purpose: zeta comes first here and has to come last in
    // the list.
    ASSERT_TRUE(store_.setStringForKey("zeta", "last"));
    ASSERT_TRUE(store_.setBoolForKey("alpha", true));
    ASSERT_TRUE(store_.setFloatForKey("mid", 0.1f));
    ASSERT_TRUE(store_.setInt64ForKey("big", -(INT64_C(1) << 40)));
    ASSERT_TRUE(store_.setBoolForKey("off", false));

    auto entries = store_.allEntries();
    // This must stop the test on a mismatch, since the loop below indexes the five expected rows
    // by the number of entries returned.
    ASSERT_EQ(entries.size(), 5u);
    const struct {
        const char* key;
        KeyValueStore::Type type;
        const char* value;
    } expected[] = {
        {"alpha", KeyValueStore::Type::Bool, "true"},
        {"big", KeyValueStore::Type::Int, "-1099511627776"},
        {"mid", KeyValueStore::Type::Float, "0.100000001"},
        {"off", KeyValueStore::Type::Bool, "false"},
        {"zeta", KeyValueStore::Type::Text, "last"},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i].key);
        EXPECT_EQ(entries[i].type, expected[i].type) << entries[i].key;
        EXPECT_EQ(entries[i].value, expected[i].value) << entries[i].key;
    }
    // The float's text parses back to the very same float.
    EXPECT_EQ(std::stof(entries[2].value), 0.1f);
}

TEST_F(KeyValueStoreTest, AClosedStoreAnswersDefaultsAndRefusesWrites) {
    // TearDown closes this store once more, so close() has to accept a store that is already
    // closed.
    store_.close();
    EXPECT_FALSE(store_.isOpen());
    EXPECT_EQ(store_.getIntegerForKey("k", 9), 9);
    EXPECT_FALSE(store_.setIntegerForKey("k", 1));
    EXPECT_FALSE(store_.hasKey("k"));
    EXPECT_TRUE(store_.allEntries().empty());
    EXPECT_TRUE(logged("not saved"));
}

TEST_F(KeyValueStoreTest, SharedStoreOpensInTheWritablePathAndResetFollowsANewPath) {
    KeyValueStore& shared = KeyValueStore::get();
    EXPECT_EQ(shared.getPath(), dataDir() + "/corvanta.db");
    ASSERT_TRUE(shared.setIntegerForKey("score", 77));
    EXPECT_EQ(&KeyValueStore::get(), &shared);

    std::string other = test::makeTempDir();
    eng::FileUtils::get().setWritablePath(other);
    // Drops the store opened under the old path, so the next get() opens one under the new folder.
    KeyValueStore::resetShared();
    EXPECT_EQ(KeyValueStore::get().getPath(), other + "/corvanta.db");
    EXPECT_EQ(KeyValueStore::get().getIntegerForKey("score", -1), -1);
    KeyValueStore::resetShared();

    eng::FileUtils::get().setWritablePath(dataDir());
    // The 77 can only come from the first folder's file, because the shared store was closed twice
    // and used elsewhere in between.
    EXPECT_EQ(KeyValueStore::get().getIntegerForKey("score", -1), 77);
    // Closes the shared store again before the test ends, so it does not keep a file open in this
    // test's folder.
    KeyValueStore::resetShared();
    test::removeTree(other);
}

TEST_F(KeyValueStoreTest, SharedStoreFollowsAChangedWritablePathAndStaysOneObject) {
    KeyValueStore& kept = KeyValueStore::get();
    ASSERT_TRUE(kept.setIntegerForKey("score", 77));

    // A new data folder (the next test's, a tool's) must not receive the old folder's values.
    std::string other = test::makeTempDir();
    eng::FileUtils::get().setWritablePath(other);
    // No resetShared() comes before this call, unlike in the test above: get() has to notice the
    // changed path by itself. The address stays the same, so references taken earlier now reach
    // the new folder's store.
    KeyValueStore& now = KeyValueStore::get();
    EXPECT_EQ(&now, &kept);
    EXPECT_EQ(now.getPath(), other + "/corvanta.db");
    EXPECT_FALSE(now.hasKey("score"));

    // resetShared closes but keeps the object, so the old reference still answers safely.
    KeyValueStore::resetShared();
    EXPECT_EQ(kept.getIntegerForKey("score", -1), -1);
    eng::FileUtils::get().setWritablePath(dataDir());
    EXPECT_EQ(KeyValueStore::get().getIntegerForKey("score", -1), 77);
    KeyValueStore::resetShared();
    // The folder is removed only once the shared store has moved away from it and been closed.
    test::removeTree(other);
}

TEST_F(KeyValueStoreTest, AnUnwritableDataDirectoryKeepsTheGameRunningInMemory) {
    // Running as root defeats permission bits, so the directory simply cannot exist.
    eng::FileUtils::get().setWritablePath(dataDir() + "/missing/deeper");
    KeyValueStore::resetShared();
    KeyValueStore& shared = KeyValueStore::get();
    EXPECT_TRUE(shared.isInMemory());
    EXPECT_TRUE(logged("in memory"));
    // In memory a write still reports success and reads back, whereas a closed store refuses it.
    // Callers that must know whether values will last have to ask isInMemory().
    EXPECT_TRUE(shared.setStringForKey("gameInfo", "kept for this run"));
    EXPECT_EQ(shared.getStringForKey("gameInfo"), "kept for this run");
}

}  // namespace
