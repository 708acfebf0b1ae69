/*
 * Checks the command-line access to the key-value store, from the text of one assignment up to the
 * whole app. The first tests parse KEY=TYPE:VALUE, apply it to a store of their own and compare
 * the printed entry. The later ones call runStoreTools() on the shared store, where -1 means the
 * game may start and any other result is the exit code, and at last runApp(), which must return
 * that code without starting a scene.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "AppOptions.h"
#include "AppRunner.h"
#include "StoreTools.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "support/TestEnv.h"

namespace {

using eng::KeyValueStore;
using Type = KeyValueStore::Type;

struct GoodLine {
    const char* line;
    const char* key;
    Type type;
    const char* expectedDump;  // the entry as --dump-store prints it after writing the line
};

// The key ends at the first "=" and the type at the next ":", so the text "a:b=c" keeps both
// signs. Text is taken as it stands, with its spaces or empty, while numbers and bools come back
// in one fixed form: "+7" as 7, "0" as false, "-1e3" as -1000. The long integer is -2^63, the
// smallest that 64 bits hold.
const GoodLine kGood[] = {
    {"bestScore=int:4200", "bestScore", Type::Int, "bestScore\tint\t4200"},
    {"n=int:-9223372036854775808", "n", Type::Int, "n\tint\t-9223372036854775808"},
    {"n=int:+7", "n", Type::Int, "n\tint\t7"},
    {"sound=bool:true", "sound", Type::Bool, "sound\tbool\ttrue"},
    {"sound=bool:0", "sound", Type::Bool, "sound\tbool\tfalse"},
    {"ratio=float:0.5", "ratio", Type::Float, "ratio\tfloat\t0.5"},
    {"ratio=float:-1e3", "ratio", Type::Float, "ratio\tfloat\t-1000"},
    {"gameInfo=text:", "gameInfo", Type::Text, "gameInfo\ttext\t"},
    {"gameInfo=text:1,2;3", "gameInfo", Type::Text, "gameInfo\ttext\t1,2;3"},
    {"url=text:a:b=c", "url", Type::Text, "url\ttext\ta:b=c"},
    {"my key=text: spaced ", "my key", Type::Text, "my key\ttext\t spaced "},
};

// GoogleTest finds this by the type's namespace, so it has to stay beside GoodLine. Without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << c.line;
}

class StoreToolsTest : public test::EngineTest {
protected:
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StoreToolsGoodLine : public StoreToolsTest, public ::testing::WithParamInterface<GoodLine> {};

TEST_P(StoreToolsGoodLine, ParsesWritesAndDumpsBack) {
    const GoodLine& c = GetParam();
    StoreAssignment a;
    std::string error;
    ASSERT_TRUE(parseStoreAssignment(c.line, a, error)) << error;
    EXPECT_EQ(a.key, c.key);
    EXPECT_EQ(a.type, c.type);

    KeyValueStore store;
    ASSERT_TRUE(store.open(dataDir() + "/s.db"));
    ASSERT_TRUE(applyStoreAssignment(store, a));
    auto entries = store.allEntries();
    // A single entry shows that the write made no other key on the side.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(formatStoreEntry(entries[0]), c.expectedDump);
}

INSTANTIATE_TEST_SUITE_P(Lines, StoreToolsGoodLine, ::testing::ValuesIn(kGood));

class StoreToolsBadLine : public ::testing::TestWithParam<const char*> {};

TEST_P(StoreToolsBadLine, IsRejectedWithAMessageQuotingIt) {
    StoreAssignment a;
    // The marker shows that a failed parse leaves the caller's assignment alone.
    a.key = "untouched";
    std::string error;
    EXPECT_FALSE(parseStoreAssignment(GetParam(), a, error));
    EXPECT_NE(error.find(std::string("\"") + GetParam() + "\""), std::string::npos) << error;
    EXPECT_NE(error.find("KEY=TYPE:VALUE"), std::string::npos) << error;
    EXPECT_EQ(a.key, "untouched");
}

// Type names and bool words are matched with their case, and a number must fill the whole value,
// without a space before it or a letter after it. 9223372036854775808 is 2^63, one more than the
// largest 64-bit integer, and 1e99 is beyond a float's range of about 3.4e38. An empty value is
// refused for numbers and bools, though text may be empty.
INSTANTIATE_TEST_SUITE_P(Lines, StoreToolsBadLine,
                         ::testing::Values("", "noequals", "=int:1", "k=int", "k=:1", "k=INT:1",
                                           "k=integer:1", "k=int:", "k=int:12x", "k=int: 1", "k=int:1.5",
                                           "k=int:9223372036854775808", "k=bool:yes",
                                           "k=bool:", "k=bool:True", "k=float:", "k=float:nan", "k=float:inf",
                                           "k=float:1e99", "k=float:1,5"));

TEST_F(StoreToolsTest, DumpIsSortedOneLinePerEntryWithEscapes) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(dataDir() + "/s.db"));
    // The keys are written out of order to show the sorting, which goes by byte value: "Apple"
    // comes before "apple". The tab and the line break in the text must be escaped, or they would
    // look like a new column or a new entry. 0.1f prints with nine significant digits, enough to
    // read the same float back.
    ASSERT_TRUE(store.setStringForKey("zz", "two\tcells\nand a \\ slash"));
    ASSERT_TRUE(store.setIntegerForKey("Apple", 1));
    ASSERT_TRUE(store.setBoolForKey("apple", false));
    ASSERT_TRUE(store.setFloatForKey("m", 0.1f));

    char* buf = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buf, &size);
    ASSERT_NE(out, nullptr);
    dumpStore(store, out);
    // The buffer and its size are only settled once the stream is flushed or closed, so this comes
    // before they are read. The buffer then belongs to the caller, who frees it.
    std::fclose(out);
    std::string text(buf, size);
    std::free(buf);
    EXPECT_EQ(text,
              "Apple\tint\t1\n"
              "apple\tbool\tfalse\n"
              "m\tfloat\t0.100000001\n"
              "zz\ttext\ttwo\\tcells\\nand a \\\\ slash\n");
}

TEST_F(StoreToolsTest, OptionsWriteThenDumpTheSharedStoreAndExitZero) {
    AppOptions o;
    // The assignments are applied in the order given, so the second value for bestScore wins and
    // the dump shows 901.
    o.setStore = {"bestScore=int:900", "sound=bool:false", "bestScore=int:901"};
    o.dumpStore = true;
    testing::internal::CaptureStdout();
    int code = runStoreTools(o);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(printed, "bestScore\tint\t901\nsound\tbool\tfalse\n");

    // The values are in the file, not only in this process.
    KeyValueStore::resetShared();
    KeyValueStore reread;
    ASSERT_TRUE(reread.open(dataDir() + "/" + KeyValueStore::kDefaultFileName));
    EXPECT_EQ(reread.getIntegerForKey("bestScore"), 901);
}

TEST_F(StoreToolsTest, SetWithoutDumpLetsTheGameStart) {
    AppOptions o;
    // With no store options at all the result is the same -1, so a normal start passes through
    // here unhindered.
    EXPECT_EQ(runStoreTools(o), -1);
    o.setStore = {"toturialGuided=bool:true"};
    EXPECT_EQ(runStoreTools(o), -1);
    EXPECT_TRUE(KeyValueStore::get().getBoolForKey("toturialGuided"));
}

TEST_F(StoreToolsTest, AMalformedLineExitsTwoBeforeAnythingIsWritten) {
    AppOptions o;
    // The good assignment comes first on purpose: all of them have to be parsed before the first
    // is written, or a typing error in the second would leave the store half changed.
    o.setStore = {"bestScore=int:900", "sound=maybe:1"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(runStoreTools(o), kStoreToolMalformed);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("sound=maybe:1"), std::string::npos) << err;
    EXPECT_FALSE(KeyValueStore::get().hasKey("bestScore"));
}

TEST_F(StoreToolsTest, SetIntoAStoreThatOnlyLivesInMemoryIsAFailure) {
    // This folder was never made, so the store has no file to write to. The value would be lost
    // when the process ends, and the result is therefore 1 although the assignment itself is well
    // formed.
    eng::FileUtils::get().setWritablePath(dataDir() + "/not/there");
    AppOptions o;
    o.setStore = {"bestScore=int:900"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(runStoreTools(o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be written"), std::string::npos);
}

TEST_F(StoreToolsTest, TheAppRunsTheStoreOptionsBeforeTheGameStarts) {
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir() + "/app";
    o.setStore = {"bestScore=int:12"};
    o.dumpStore = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(runApp(o), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "bestScore\tint\t12\n");
    EXPECT_EQ(director()->getRunningScene(), nullptr) << "the game must not have started";

    // The dump is still asked for, but the malformed assignment decides the exit code.
    o.setStore = {"bestScore=int:twelve"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(runApp(o), kStoreToolMalformed);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("bestScore=int:twelve"), std::string::npos);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

}  // namespace
