// The in-process platform stand-in and its settings file.

#include <fstream>
#include <thread>

#include "engine/JniFakeRegistry.h"
#include "engine/JniSignature.h"
#include "engine/JniText.h"
#include "platform/CPlatformSetup.h"
#include "platform/PlatformProperties.h"
#include "platform/PlatformTestSupport.h"
#include "platform/StandInBoard.h"

namespace {

using eng::JniValue;

using kit::readFile;

class StandInTest : public test::PlatformTest {
protected:
    void writeProperties(const std::string& text) {
        ASSERT_TRUE(kit::writeFile(dataDir() + "/platform.properties", text));
    }
};

TEST_F(StandInTest, EveryValueTheGameReadsHasAUsableDefault) {
    standIn();
    EXPECT_EQ(CPlatformDelegate::getRemoteStringValue("Types_cfg"), "types_v1");
    EXPECT_GT(CPlatformDelegate::getRemoteIntValue("Magnet_Unlock"), 0);
    EXPECT_GT(CPlatformDelegate::getRemoteIntValue("Magnet_CDTime"), 0);
    EXPECT_GT(CPlatformDelegate::getRemoteIntValue("Rotate_Gift_CDTime"), 0);
    EXPECT_GT(CPlatformDelegate::getRemoteIntValue("Rotate_Gift_CountDown"), 0);
    // A non-empty text is not enough here; the default has to survive the game's own parser with
    // at least one package.
    EXPECT_FALSE(GameData::parseRotatePackageTable(CPlatformDelegate::getRemoteStringValue("Rotate_Gift_cfg"))
                     .empty());
    EXPECT_TRUE(CPlatformDelegate::getRemoteBoolValue("rate_switch"));
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("ads_limit_banner"), 10);
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("ads_limit_full_screen"), 10);
    EXPECT_GT(CPlatformDelegate::getRemoteFloatValue("relive_button_delay"), 0.f);
    EXPECT_GT(CPlatformDelegate::getRemoteFloatValue("full_video_delay"), 0.f);
    // The second argument picks an element of a list value, so the default needs usable numbers at
    // both positions.
    EXPECT_GT(CPlatformDelegate::getRemoteIntValue("classic_adi_cfg", 0), 0);
    EXPECT_GT(CPlatformDelegate::getRemoteIntValue("classic_adi_cfg", 1), 0);
    EXPECT_TRUE(CPlatformDelegate::isNetworkConnected());
    EXPECT_TRUE(CPlatformDelegate::isFullAdFinished());
    EXPECT_EQ(CPlatformDelegate::getCurVersionName(), "1.0.0");
}

TEST_F(StandInTest, ThePieceConfigurationNamedByDefaultExists) {
    const std::string source = std::string(CORVANTA_SOURCE_DIR) + "/assets/db/";
    // A fresh object already holds the built-in defaults, with no file read. Renaming the piece
    // file in the source tree without changing the default fails here.
    const std::string name = PlatformProperties().get("Types_cfg");
    std::ifstream in(source + name + ".json");
    EXPECT_TRUE(static_cast<bool>(in)) << source << name << ".json";
}

TEST_F(StandInTest, ThePropertiesFileOverridesTheDefaultsAndIsReadAgainOnRequest) {
    writeProperties("# tuning\nMagnet_Unlock = 7\nTypes_cfg=types_v1\n");
    standIn();
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("Magnet_Unlock"), 7);
    // Rewriting the file changes nothing by itself: the value stays 7 until updateRemoteConfig()
    // reads the file again and gives 9.
    writeProperties("Magnet_Unlock=9\n");
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("Magnet_Unlock"), 7);
    CPlatformDelegate::updateRemoteConfig();
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("Magnet_Unlock"), 9);
}

TEST_F(StandInTest, AnalyticsAreAppendedOneLinePerEvent) {
    standIn();
    CPlatformDelegate::doEventByName("game_first_open");
    CPlatformDelegate::doEventVaule2Int("e", "a", 1, "b", 2);
    CPlatformDelegate::doEventVauleInt("tab\there", "k", 3);
    // Tabs separate the fields, so a tab inside a value is written as a blank to keep the columns
    // intact. The two-value event lists both keys first and then both numbers, unlike its argument
    // order.
    EXPECT_EQ(readFile(dataDir() + "/analytics.log"),
              "doEventByName\tgame_first_open\n"
              "doEventVaule2Int\te\ta\tb\t1\t2\n"
              "doEventVauleInt\ttab here\tk\t3\n");
}

TEST_F(StandInTest, ARewardedVideoReportsItsEndFromTheStandInsThread) {
    standIn();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int viewed = 0;
    CPlatformCallbacks::setHandler(CPlatformCallbacks::Report::RewardedAdViewed, [&] {
        ++viewed;
        ranOn = std::this_thread::get_id();
    });
    JniValue r;
    ASSERT_EQ(eng::JniHelper::callStatic("org/tarnix/cpp/ads/AdsJniHelper", "showRewardedAd", "(Z)V",
                                         {JniValue::ofBool(false)}, r),
              eng::JniCallStatus::Ok);
    settle();
    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(StandInTest, UnfilledAdsCancelTheVideoAndLoadNothing) {
    // With no ads to serve, a rewarded video has to end as canceled so that the game is not left
    // waiting for a result.
    standIn().set("standin.ads_filled", "false");
    int canceled = 0;
    CPlatformCallbacks::setHandler(CPlatformCallbacks::Report::RewardedAdCanceled, [&] { ++canceled; });
    JniValue r;
    eng::JniHelper::callStatic("org/tarnix/cpp/ads/AdsJniHelper", "showRewardedAd", "(Z)V",
                               {JniValue::ofBool(true)}, r);
    CPlatformDelegate::startLoadBannerAd();
    settle();
    // Lets game time pass as well, so a banner that appeared with a delay would be noticed.
    advance(0.2);
    EXPECT_EQ(canceled, 1);
    EXPECT_FALSE(CPlatformDelegate::getInstance()->getIsBannerShow());
    EXPECT_FALSE(CPlatformDelegate::isFullAdFinished());
}

TEST_F(StandInTest, GameServiceAndConsentAnswers) {
    // Set in capitals and answered in lower case.
    standIn().set("standin.country", "DE");
    JniValue r;
    eng::JniHelper::callStatic("org/tarnix/cpp/FunctionLibrary", "getCurrentCountry", "()Ljava/lang/String;",
                               {}, r);
    EXPECT_EQ(r.s, "de");
    eng::JniHelper::callStatic("org/tarnix/cpp/AdmobConsentLibrary", "isConsentInfoReceived", "()Z", {}, r);
    EXPECT_TRUE(r.b);

    std::string stamp;
    // The handler writes to a local of this test, which is still alive when settle() runs it.
    CPlatformCallbacks::setHandler(CPlatformCallbacks::TextReport::UpdateNetworkTime,
                                   [&](const std::string& t) { stamp = t; });
    eng::JniHelper::callStatic("org/tarnix/cpp/GameServiceLibrary", "getWebsiteDatetime", "()V", {}, r);
    settle();
    EXPECT_EQ(stamp, "2025-12-23 00:00:00") << "the pinned clock, in UTC";

    // Despite its name this is the JNI descriptor of a String, used to build signatures: "(" +
    // board + "I)V" gives "(Ljava/lang/String;I)V".
    const std::string board = "Ljava/lang/String;";
    eng::JniHelper::callStatic("org/tarnix/cpp/GameServiceLibrary", "submitScore", "(" + board + "I)V",
                               {JniValue::ofString("classic"), JniValue::ofInt(1200)}, r);
    eng::JniHelper::callStatic("org/tarnix/cpp/GameServiceLibrary", "getTopScore", "(" + board + ")" + board,
                               {JniValue::ofString("classic")}, r);
    EXPECT_EQ(r.s, "812400") << "the board's best: a seeded rival";
    eng::JniHelper::callStatic("org/tarnix/cpp/GameServiceLibrary", "getLeaderboardRank",
                               "(" + board + ")" + board, {JniValue::ofString("classic")}, r);
    // The call named for a rank answers with the player's own score as text, not with a position
    // on the board.
    EXPECT_EQ(r.s, "1200");
}

TEST_F(StandInTest, ACopiedPictureStaysInsideTheGallery) {
    standIn();
    const std::string picture = dataDir() + "/shot.png";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the copy starts.
    std::ofstream(picture) << "png";
    // An empty target name keeps the picture's own file name.
    EXPECT_TRUE(CPlatformDelegate::doCopyPictureToPhoto(picture, "", false));
    EXPECT_EQ(readFile(dataDir() + "/gallery/shot.png"), "png");
    // A name has to be a single plain file name: a parent step or any subfolder is refused instead
    // of being cleaned up.
    for (const char* name : {"../escape.png", "..", "a/b.png"})
        EXPECT_FALSE(CPlatformDelegate::doCopyPictureToPhoto(picture, name, false)) << name;
    EXPECT_FALSE(CPlatformDelegate::doCopyPictureToPhoto(dataDir() + "/missing.png", "", false));
}

TEST_F(StandInTest, NoneModeGivesEveryCallItsDefault) {
    // With no platform installed, the calls still return: text comes back empty and booleans
    // false.
    ASSERT_TRUE(CPlatformSetup::install("none", dataDir()));
    EXPECT_EQ(CPlatformDelegate::getRemoteStringValue("Types_cfg"), "");
    EXPECT_FALSE(CPlatformDelegate::isNetworkConnected());
    // Installing again replaces the mode in place, with no uninstall in between.
    ASSERT_TRUE(CPlatformSetup::install("stub", dataDir()));
    EXPECT_EQ(CPlatformDelegate::getRemoteStringValue("Types_cfg"), "types_v1");
    EXPECT_TRUE(logged("platform: remote configuration: Types_cfg=types_v1"));
    // An unknown mode is refused by the return value.
    EXPECT_FALSE(CPlatformSetup::install("bogus", dataDir()));
    CPlatformSetup::uninstall();
}

// ---- the settings file ---------------------------------------------------------------------------

TEST(PlatformProperties, ParsesSettingsAndSkipsTheRest) {
    PlatformProperties p;
    // Four settings count: a, b, empty and x. Lines starting with # or !, a line without a key and
    // one without an equals sign are skipped. Blanks and the carriage return around a value are
    // trimmed, and only the first equals sign splits, so x holds "y=z".
    EXPECT_EQ(p.parse("a=1\n  b = two words  \r\n#c=3\n!d=4\n=5\nnoequals\nempty=\nx=y=z\n"), 4);
    EXPECT_EQ(p.get("a"), "1");
    EXPECT_EQ(p.get("b"), "two words");
    EXPECT_FALSE(p.has("c"));
    EXPECT_FALSE(p.has("d"));
    // A key with nothing after the equals sign is still set, which differs from a key that is
    // absent.
    EXPECT_TRUE(p.has("empty"));
    EXPECT_EQ(p.get("x"), "y=z");
}

TEST(PlatformProperties, NumbersReadAsJavaReadsThem) {
    struct Case {
        const char* text;
        int i;
        float f;
        bool b;
    };
    // The whole text must be a number, apart from blanks around it: "12abc" gives 0, not 12. An
    // integer too large for int also gives 0 instead of being clamped, while the float reader
    // takes it and accepts a trailing f. Of the numbers here, only 1 reads as true.
    const Case cases[] = {
        {"42", 42, 42.f, false},  {" -7 ", -7, -7.f, false}, {"3.5", 0, 3.5f, false},
        {"12abc", 0, 0.f, false}, {"", 0, 0.f, false},       {"99999999999", 0, 99999999999.f, false},
        {"true", 0, 0.f, true},   {"YES", 0, 0.f, true},     {"1", 1, 1.f, true},
        {"nan", 0, 0.f, false},   {"inf", 0, 0.f, false},    {"2.5f", 0, 2.5f, false},
    };
    for (const Case& c : cases) {
        // Adds the text to a failure message, since the three checks below would otherwise not say
        // which case failed.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlatformProperties::parseInt(c.text), c.i);
        EXPECT_FLOAT_EQ(PlatformProperties::parseFloat(c.text), c.f);
        EXPECT_EQ(PlatformProperties::parseBool(c.text), c.b);
    }
}

TEST(PlatformProperties, ListElementsAnswerByIndex) {
    PlatformProperties p;
    p.set("list", "300, 60");
    p.set("single", "5");
    // A list answers 0 for an index outside it, negative ones included. A single value answers for
    // index 1 too, so one number can serve all the steps, and an unset key gives 1 here instead of
    // 0.
    EXPECT_EQ(p.getIntElement("list", 0), 300);
    EXPECT_EQ(p.getIntElement("list", 1), 60);
    EXPECT_EQ(p.getIntElement("list", 2), 0);
    EXPECT_EQ(p.getIntElement("list", -1), 0);
    EXPECT_EQ(p.getIntElement("single", 1), 5);
    EXPECT_EQ(p.getIntElement("unset", 1), 1);
}

// ---- the engine's JNI pieces --------------------------------------------------------------------

TEST(JniSignature, ParsesThePlatformTypesOnly) {
    struct Case {
        const char* sig;
        bool ok;
        size_t params;
    };
    // A signature needs a closed parameter list and exactly one return type. Void is good only as
    // a return, and long or a class other than String is refused. The longest case counts five
    // parameters: three strings and two booleans.
    const Case cases[] = {{"()V", true, 0},
                          {"(Ljava/lang/String;I)I", true, 2},
                          {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZ)V", true, 5},
                          {"()Ljava/lang/String;", true, 0},
                          {"(V)V", false, 0},
                          {"(J)V", false, 0},
                          {"(Ljava/lang/Object;)V", false, 0},
                          {"()", false, 0},
                          {"(I", false, 0},
                          {"I)V", false, 0},
                          {"()VV", false, 0},
                          {"", false, 0}};
    for (const Case& c : cases) {
        eng::JniSignature s;
        EXPECT_EQ(eng::JniSignature::parse(c.sig, s), c.ok) << c.sig;
        // The parameter count means something only for a signature that was accepted.
        if (c.ok) {
            EXPECT_EQ(s.params.size(), c.params) << c.sig;
        }
    }
}

TEST(JniText, InvalidSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The UTF-8 form of the replacement character, U+FFFD.
    const std::string R = "\xef\xbf\xbd";
    // The number of replacements matters as well. An encoded surrogate or a code point above the
    // range is replaced once as a whole, while the two overlong bytes give one each. After a
    // cut-off sequence the next good character is kept. The embedded zero needs an explicit
    // length, or the literal would end at it.
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"\xf0\x9f\x8e\xb2", "\xf0\x9f\x8e\xb2"},  // outside the BMP: a surrogate pair in Java
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\x80", R},               // stray continuation byte
        {"\xc0\xaf", R + R},       // overlong
        {"\xed\xa0\x80", R},       // an encoded surrogate
        {"\xf4\x90\x80\x80", R},   // above U+10FFFF
        {"ab\xe2\x82", "ab" + R},  // cut off at the end
        {"\xe2\x82z", R + "z"},    // cut off in the middle
        {"\xff\xfe", R + R},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::JniText::sanitizeUtf8(c.in), c.out);
        // What comes back from Java reads the same again.
        EXPECT_EQ(eng::JniText::toUtf8(eng::JniText::toUtf16(c.out)), c.out);
    }
    // Four bytes of UTF-8 become two UTF-16 units, so lengths must not be carried over from one
    // form to the other.
    EXPECT_EQ(eng::JniText::toUtf16("\xf0\x9f\x8e\xb2").size(), 2u);
    // An unpaired surrogate from Java.
    EXPECT_EQ(eng::JniText::toUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), R + "x");
}

TEST(JniFakeRegistry, FindsByClassNameAndSignatureAndRecordsTypedArguments) {
    eng::JniFakeRegistry r;
    r.define("a/B", "f", "(I)I", [](const std::vector<JniValue>& a) { return JniValue::ofInt(a[0].i * 2); });
    JniValue out;
    // The three misses differ in one part each: the class, the name and the signature. A wrong
    // signature counts as a missing method, as it does for a real VM.
    EXPECT_EQ(r.callStatic("a/C", "f", "(I)I", {JniValue::ofInt(1)}, out), eng::JniCallStatus::ClassNotFound);
    EXPECT_EQ(r.callStatic("a/B", "g", "(I)I", {JniValue::ofInt(1)}, out),
              eng::JniCallStatus::MethodNotFound);
    EXPECT_EQ(r.callStatic("a/B", "f", "(Z)I", {JniValue::ofBool(true)}, out),
              eng::JniCallStatus::MethodNotFound);
    EXPECT_EQ(r.callStatic("a/B", "f", "(I)I", {JniValue::ofInt(21)}, out), eng::JniCallStatus::Ok);
    EXPECT_EQ(out.i, 42);
    // Of the four calls only the one that found its method is in the record.
    ASSERT_EQ(r.calls().size(), 1u);
    EXPECT_EQ(r.calls()[0].args[0], JniValue::ofInt(21));
}

TEST(JniFakeRegistry, TheCallRecordKeepsOnlyTheMostRecentCalls) {
    eng::JniFakeRegistry r;
    r.define("a/B", "f", "(I)V", [](const std::vector<JniValue>&) { return JniValue(); });
    r.define("a/B", "g", "(I)V", [](const std::vector<JniValue>&) { return JniValue(); });
    EXPECT_EQ(r.callLimit(), eng::JniFakeRegistry::kDefaultCallLimit);
    JniValue out;
    // A long session: many times the limit.
    const int n = static_cast<int>(eng::JniFakeRegistry::kDefaultCallLimit) * 5 + 7;
    // Even numbers go to f and odd ones to g; the argument is the call's own number, which shows
    // below exactly which calls were kept.
    for (int i = 0; i < n; ++i) r.callStatic("a/B", i % 2 ? "g" : "f", "(I)V", {JniValue::ofInt(i)}, out);
    const std::vector<eng::JniFakeRegistry::Call> kept = r.calls();
    ASSERT_EQ(kept.size(), eng::JniFakeRegistry::kDefaultCallLimit);
    // The total goes on counting calls that the record has already dropped.
    EXPECT_EQ(r.totalCalls(), static_cast<size_t>(n));
    // The newest calls in their order, the oldest gone.
    EXPECT_EQ(kept.back().args[0], JniValue::ofInt(n - 1));
    // With L kept out of 5L + 7, the oldest one left carries the number 4L + 7.
    EXPECT_EQ(kept.front().args[0], JniValue::ofInt(n - static_cast<int>(kept.size())));
    // A search by method name looks through the kept calls only, so the two results add up to the
    // record and not to the total.
    EXPECT_EQ(r.callsTo("g").size() + r.callsTo("f").size(), kept.size());
    // A smaller limit keeps the newest of what is there; a limit of 0 still keeps one.
    r.setCallLimit(3);
    // Lowering the limit trims the record at once, without waiting for the next call.
    ASSERT_EQ(r.calls().size(), 3u);
    EXPECT_EQ(r.calls()[2].args[0], JniValue::ofInt(n - 1));
    r.setCallLimit(0);
    EXPECT_EQ(r.callLimit(), 1u);
    r.callStatic("a/B", "f", "(I)V", {JniValue::ofInt(-5)}, out);
    ASSERT_EQ(r.calls().size(), 1u);
    EXPECT_EQ(r.calls()[0].args[0], JniValue::ofInt(-5));
    // Clearing also sets the total back to zero, not just the list.
    r.clearCalls();
    EXPECT_EQ(r.totalCalls(), 0u);
    EXPECT_TRUE(r.calls().empty());
}

TEST(JniHelper, RejectsArgumentsThatDoNotFitAndAnswersWrongResultKindsWithTheDefault) {
    auto r = std::make_shared<eng::JniFakeRegistry>();
    // Declared to return an int but answers with a string, to provoke a result of the wrong kind.
    r->define("a/B", "f", "(I)I",
              [](const std::vector<JniValue>&) { return JniValue::ofString("not an int"); });
    eng::JniHelper::setBackend(r);
    JniValue out;
    // A string where the signature asks for an int is stopped in the helper. The empty record
    // below shows that it did not get as far as the registry.
    EXPECT_EQ(eng::JniHelper::callStatic("a/B", "f", "(I)I", {JniValue::ofString("x")}, out),
              eng::JniCallStatus::Failed);
    EXPECT_TRUE(r->calls().empty());
    EXPECT_EQ(eng::JniHelper::callStatic("a/B", "f", "(I)I", {JniValue::ofInt(1)}, out),
              eng::JniCallStatus::Failed);
    // After a wrong kind of result the caller still gets a value of the declared type, here the
    // int 0, and can read it without checking.
    EXPECT_EQ(out, JniValue::ofInt(0));
    // The backend is shared by the whole process and this test has no fixture to put it back, so
    // it is removed here. Calls without one answer as if the class did not exist.
    eng::JniHelper::setBackend(nullptr);
    EXPECT_EQ(eng::JniHelper::callStatic("a/B", "f", "(I)I", {JniValue::ofInt(1)}, out),
              eng::JniCallStatus::ClassNotFound);
}

}  // namespace

// ---- the game service of a signed-in player -------------------------------------------------------

class StandInGameServiceTest : public StandInTest {
protected:
    // The call's status is dropped on purpose of brevity, so a misspelled method shows up only as
    // a default-valued result.
    JniValue gs(const std::string& method, const std::string& signature, std::vector<JniValue> args = {}) {
        JniValue r;
        eng::JniHelper::callStatic("org/tarnix/cpp/GameServiceLibrary", method, signature, args, r);
        return r;
    }
    std::string rank(const std::string& board) {
        return gs("getLeaderboardRank", "(Ljava/lang/String;)Ljava/lang/String;", {JniValue::ofString(board)})
            .s;
    }
    void submit(const std::string& board, int score) {
        gs("submitScore", "(Ljava/lang/String;I)V", {JniValue::ofString(board), JniValue::ofInt(score)});
    }
    // Counts every game-service report that reaches the main thread.
    void countReports() {
        using R = CPlatformCallbacks::Report;
        using T = CPlatformCallbacks::TextReport;
        // Each handler keeps its own copy of the report it stands for, and the names land in one
        // list in arrival order. Install the handlers before settle(), which is where they run.
        for (R r : {R::GameServiceFinish, R::GameServiceUnFinished, R::GameServiceConnected})
            CPlatformCallbacks::setHandler(
                r, [this, r] { reports.push_back(CPlatformCallbacks::reportName(r)); });
        for (T t : {T::AchievementInfos, T::UpdateNetworkTime})
            CPlatformCallbacks::setHandler(t, [this, t](const std::string& text) {
                // Name and text are joined with a colon, so a report with empty text still leaves
                // "name:" in the list.
                reports.push_back(std::string(CPlatformCallbacks::reportName(t)) + ":" + text);
            });
    }
    std::vector<std::string> reports;
};

TEST_F(StandInGameServiceTest, TheBoardKeepsThePlayersBestAndItsSeededRivalsInTheStore) {
    standIn();
    EXPECT_TRUE(gs("isConnected", "()Z").b) << "a signed-in player from the start";
    EXPECT_EQ(rank("corvanta.classic"), "") << "no entry before a score";
    submit("corvanta.classic", 1200);
    // A lower score does not replace a higher one, so 1,200 stays.
    submit("corvanta.classic", 900);
    EXPECT_EQ(rank("corvanta.classic"), "1200") << "the best is kept";
    submit("corvanta.classic", 45000);
    EXPECT_EQ(rank("corvanta.classic"), "45000");
    EXPECT_EQ(rank("corvanta.classic.high"), "") << "boards are apart";
    EXPECT_EQ(store().getStringForKey("standin.score.corvanta.classic"), "45000");
    const std::string rivals = store().getStringForKey("standin.board.corvanta.classic");
    // Rivals are stored as name:score pairs joined by bars, best first. The player's own score
    // lives under a separate key.
    EXPECT_EQ(rivals, "Mira:812400|Jonas:564000|Aiko:233500|Tobias:98200|Lena:41750");

    const auto entries = StandInBoard::entries("corvanta.classic");
    ASSERT_EQ(entries.size(), 6u);
    // Five rivals and the player make six entries. The player's 45,000 falls between 98,200 and
    // 41,750, which is index 4.
    EXPECT_EQ(entries[4].name, StandInBoard::kPlayerName);
    EXPECT_TRUE(entries[4].player);
    EXPECT_EQ(entries[4].score, 45000);
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_GE(entries[i - 1].score, entries[i].score);

    // Seeded once: a rival list edited in the store stays as it is; a later run sees the same board.
    store().setStringForKey("standin.board.corvanta.classic", "Ola:50000");
    CPlatformStandIn again(dataDir());
    auto registry = std::make_shared<eng::JniFakeRegistry>();
    again.install(*registry);
    eng::JniHelper::setBackend(registry);
    submit("corvanta.classic", 10);
    EXPECT_EQ(rank("corvanta.classic"), "45000");
    // Ola's 50,000 leads only because the edited list was left alone; seeding again would have put
    // Mira first.
    EXPECT_EQ(StandInBoard::entries("corvanta.classic").front().name, "Ola");
}

TEST_F(StandInGameServiceTest, BadStoredBoardTextIsLeftOutWithOneWarning) {
    standIn();
    // Four of the six pairs are left out: one without a colon, one without a name, one with a
    // negative score and one too large for an int. Mira and Ann remain.
    store().setStringForKey("standin.board.b", "Mira:812400|broken|:12|Zed:-4|Kim:99999999999|Ann:300");
    // Digits followed by letters are not a score, so the player has no entry: the board has two
    // names and the rank is empty.
    store().setStringForKey("standin.score.b", "12ab");
    const auto entries = StandInBoard::entries("b");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Mira");
    EXPECT_EQ(entries[1].name, "Ann");
    EXPECT_EQ(rank("b"), "");
    (void)StandInBoard::entries("b");
    int warnings = 0;
    // The board has been read more than once by now, but the warning must not be repeated on each
    // read.
    for (const std::string& l : logLines())
        warnings += l.find("warning: platform stand-in: standin.board.b") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // The board still takes a score.
    submit("b", 77);
    // The unreadable old score counts as none, so even 77 is taken as the new best.
    EXPECT_EQ(rank("b"), "77");
}

TEST_F(StandInGameServiceTest, BoardNamesBecomePlainKeys) {
    // Letters, digits, dots, hyphens and underscores stay, and any other byte becomes one
    // underscore: the quote, semicolon and blank before DROP give three. Different names can
    // therefore end up with the same key.
    EXPECT_EQ(StandInBoard::scoreKey("a/b c'; DROP"), "standin.score.a_b_c___DROP");
    EXPECT_EQ(StandInBoard::boardKey("x.y-z_1"), "standin.board.x.y-z_1");
    // The replacement goes byte by byte, so one two-byte character gives two underscores.
    EXPECT_EQ(StandInBoard::safeBoardName("\xc3\xa9"), "__");
}

struct ModeCase {
    const char* mode;
    bool connectedAtFirst;
    std::vector<std::string> afterConnect;  // reports, in order
    bool connectedAfter;
    bool answersDateAndCups;
};
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.mode;
}

class StandInModeTest : public StandInGameServiceTest, public ::testing::WithParamInterface<ModeCase> {};

// Walks through one session in order: the first connection state, a forced sign-in, the date and
// cup requests, then a score. The score comes last because whether it is kept depends on the
// sign-in.
TEST_P(StandInModeTest, EachSettingAnswersAsItsServiceWould) {
    const ModeCase& c = GetParam();
    standIn().set("standin.game_service", c.mode);
    countReports();
    EXPECT_EQ(gs("isConnected", "()Z").b, c.connectedAtFirst);
    gs("connectForcely", "()V");
    settle();
    EXPECT_EQ(reports, c.afterConnect);
    EXPECT_EQ(gs("isConnected", "()Z").b, c.connectedAfter);
    // Forgets the sign-in reports so that the next comparison sees only the answers to the two
    // requests.
    reports.clear();
    gs("getWebsiteDatetime", "()V");
    gs("getAchievementInfos", "()V");
    settle();
    if (c.answersDateAndCups) {
        EXPECT_EQ(reports, (std::vector<std::string>{"onUpdateNetworkTime:2025-12-23 00:00:00",
                                                     "onAchievementInfosCallback:"}));
    } else {
        EXPECT_TRUE(reports.empty());
        // Tells a service that does not answer from one that is slow: the slow one would still
        // have reports pending.
        EXPECT_EQ(standIn().pendingReports(), 0u) << "nothing is waiting either";
    }
    submit("board", 500);
    // A score sent while signed out is dropped, not kept for later, so the rank stays empty.
    EXPECT_EQ(rank("board"), c.connectedAfter ? "500" : "");
}

// "false" and "failing" both end signed out, but the first says so with onUnFinished and still
// answers the date and cup requests, while the second stays silent throughout. "true" reports a
// connection again even though the player is already signed in.
INSTANTIATE_TEST_SUITE_P(
    Modes, StandInModeTest,
    ::testing::Values(ModeCase{"true", true, {"onGameServiceConnected", "onFinish"}, true, true},
                      ModeCase{"sign_in", false, {"onGameServiceConnected", "onFinish"}, true, true},
                      ModeCase{"false", false, {"onUnFinished"}, false, true},
                      ModeCase{"failing", false, {}, false, false}),
    [](const ::testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.mode); });

TEST_F(StandInGameServiceTest, ASlowServiceKeepsItsReportsWaiting) {
    standIn().set("standin.game_service_seconds", "3600");
    countReports();
    gs("getWebsiteDatetime", "()V");
    gs("connectForcely", "()V");
    // Returns without waiting out the hour, because only reports that are due are sent; the two
    // requests stay pending.
    settle();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(standIn().pendingReports(), 2u);
}

TEST_F(StandInGameServiceTest, UnlockedCupsComeBackInTheCupList) {
    // F separates the fields of a cup and E separates the cups. Written into the text itself, the
    // hex escape would swallow a following letter such as c or d.
    const std::string F = "\xE2\x94\x83", E = "\xE2\x95\x8F";
    standIn().set("standin.achievements", "cup.a" + F + "Jan" + F + "d" + F + "1" + F + "2" + F + "5" + E +
                                              "cup.b" + F + "Feb" + F + "d" + F + "1" + F + "2" + F + "5");
    countReports();
    gs("unlockAchievement", "(Ljava/lang/String;)V", {JniValue::ofString("cup.b")});
    // This cup is not in the configured list, and the one unlocked next is a repeat. The store
    // keeps both names once each, in the order they were unlocked.
    gs("unlockAchievement", "(Ljava/lang/String;)V", {JniValue::ofString("cup.z")});
    gs("unlockAchievement", "(Ljava/lang/String;)V", {JniValue::ofString("cup.b")});
    EXPECT_EQ(store().getStringForKey(StandInBoard::kUnlockedKey), "cup.b\ncup.z");
    gs("getAchievementInfos", "()V");
    settle();
    ASSERT_EQ(reports.size(), 1u);
    // The last field shows the effect: cup.a keeps its 5, and the unlocked cup.b goes from 5 to 0.
    // The unknown cup.z is added at the end with a stock title and description, already complete.
    EXPECT_EQ(reports[0], "onAchievementInfosCallback:cup.a" + F + "Jan" + F + "d" + F + "1" + F + "2" + F +
                              "5" + E + "cup.b" + F + "Feb" + F + "d" + F + "1" + F + "2" + F + "0" + E +
                              "cup.z" + F + "Cup" + F + "Month complete" + F + "1" + F + "1" + F + "0");
}

TEST_F(StandInGameServiceTest, SharedTextGoesToTheLogAndTheStore) {
    standIn();
    CPlatformDelegate::doShareText("I scored 1,200 in Corvanta!");
    EXPECT_TRUE(logged("info: platform stand-in: shared text: I scored 1,200 in Corvanta!"));
    // The store keeps the text without the log's prefix, so it can be read back exactly as shared.
    EXPECT_EQ(store().getStringForKey(StandInBoard::kLastShareKey), "I scored 1,200 in Corvanta!");
}

TEST_F(StandInGameServiceTest, ShowingABoardHandsItToTheDesktopHookOnTheMainThread) {
    standIn();
    std::vector<std::string> opened;
    // The hook is shared state and refers to a local of this test, so it must be taken out again
    // at the end, or a later call would write to a list that no longer exists.
    StandInBoard::setShowHook([&](const std::string& board) { opened.push_back(board); });
    gs("showLeaderboard", "(Ljava/lang/String;)V", {JniValue::ofString("corvanta.classic")});
    EXPECT_TRUE(opened.empty()) << "handed over, not run inside the call";
    director()->drainMainThreadTasks();
    EXPECT_EQ(opened, std::vector<std::string>{"corvanta.classic"});
    // No score was submitted to this board, so showing it is what filled in the rivals.
    EXPECT_FALSE(store().getStringForKey("standin.board.corvanta.classic").empty()) << "seeded to be shown";
    // Signed out, nothing opens.
    standIn().set("standin.game_service", "false");
    gs("showLeaderboard", "(Ljava/lang/String;)V", {JniValue::ofString("corvanta.classic")});
    director()->drainMainThreadTasks();
    // The count stays at 1 even after the drain, so the signed-out call handed nothing over.
    EXPECT_EQ(opened.size(), 1u);
    StandInBoard::setShowHook(nullptr);
}
