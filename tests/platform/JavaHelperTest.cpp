// The call helpers over the fake registry: what crosses, in which order, and what a missing class
// or method answers.

#include <functional>

#include "engine/JniSignature.h"
#include "platform/CAndroidIosDelegate.h"
#include "platform/CSingleton.h"
#include "platform/PlatformTestSupport.h"

namespace {

using eng::JniValue;

// CPlatformDelegate calls into the same class, so the tests that go through it can define their
// methods under this path too.
const char kLib[] = "org/tarnix/cpp/FunctionLibrary";

// One row per helper overload, walked by three tests: class missing, signature different, and
// method present.
struct HelperCase {
    const char* name;
    const char* signature;
    // Whether a missing method raises an alert. It cannot be derived from the signature's shape:
    // two strings alert, three strings do not. A new helper needs its own value here.
    bool alerts;
    // Calls the helper and gives back what it answered (Void for the void helpers).
    std::function<JniValue(CJavaHelper&)> call;
};

// Lets the closures of void helpers return a value: "h.call(), none()" runs the helper and then
// yields Void, so all rows fit one function type.
JniValue none() {
    return JniValue();
}

// Each row calls a Java method named "m", so the tests can define that single name under the row's
// signature. The overload of callStaticIntStringFunction carries its parameters in the name to
// tell the two apart in a trace.
const HelperCase kHelpers[] = {
    {"callStaticVoidVoidFunction", "()V", false,
     [](CJavaHelper& h) { return h.callStaticVoidVoidFunction("m"), none(); }},
    {"callStaticBoolVoidFunction", "()Z", false,
     [](CJavaHelper& h) { return JniValue::ofBool(h.callStaticBoolVoidFunction("m")); }},
    {"callStaticIntVoidFunction", "()I", false,
     [](CJavaHelper& h) { return JniValue::ofInt(h.callStaticIntVoidFunction("m")); }},
    {"callStaticFloatVoidFunction", "()F", false,
     [](CJavaHelper& h) { return JniValue::ofFloat(h.callStaticFloatVoidFunction("m")); }},
    {"callStaticStringVoidFunction", "()Ljava/lang/String;", false,
     [](CJavaHelper& h) { return JniValue::ofString(h.callStaticStringVoidFunction("m")); }},
    {"callStaticVoidBoolFunction", "(Z)V", false,
     [](CJavaHelper& h) { return h.callStaticVoidBoolFunction("m", true), none(); }},
    {"callStaticVoidIntFunction", "(I)V", true,
     [](CJavaHelper& h) { return h.callStaticVoidIntFunction("m", 4), none(); }},
    {"callStaticVoidStringFunction", "(Ljava/lang/String;)V", false,
     [](CJavaHelper& h) { return h.callStaticVoidStringFunction("m", "a"), none(); }},
    {"callStaticIntStringFunction", "(Ljava/lang/String;)I", false,
     [](CJavaHelper& h) { return JniValue::ofInt(h.callStaticIntStringFunction("m", "a")); }},
    {"callStaticIntStringFunction(text,int)", "(Ljava/lang/String;I)I", false,
     [](CJavaHelper& h) { return JniValue::ofInt(h.callStaticIntStringFunction("m", "a", 3)); }},
    {"callStaticBoolStringFunction", "(Ljava/lang/String;)Z", false,
     [](CJavaHelper& h) { return JniValue::ofBool(h.callStaticBoolStringFunction("m", "a")); }},
    {"callStaticFloatStringFunction", "(Ljava/lang/String;)F", false,
     [](CJavaHelper& h) { return JniValue::ofFloat(h.callStaticFloatStringFunction("m", "a")); }},
    {"callStaticString_StringFunction", "(Ljava/lang/String;)Ljava/lang/String;", false,
     [](CJavaHelper& h) { return JniValue::ofString(h.callStaticString_StringFunction("m", "a")); }},
    {"callStaticVoidString_IntFunction", "(Ljava/lang/String;I)V", true,
     [](CJavaHelper& h) { return h.callStaticVoidString_IntFunction("m", "a", 1), none(); }},
    {"callStaticVoidString_StringsFunction", "(Ljava/lang/String;Ljava/lang/String;)V", true,
     [](CJavaHelper& h) { return h.callStaticVoidString_StringsFunction("m", "a", "b"), none(); }},
    {"callStaticVoidString3Function", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", false,
     [](CJavaHelper& h) { return h.callStaticVoidString3Function("m", "a", "b", "c"), none(); }},
    {"callStaticVoidString_1IntFunction", "(Ljava/lang/String;Ljava/lang/String;I)V", true,
     [](CJavaHelper& h) { return h.callStaticVoidString_1IntFunction("m", "a", "b", 1), none(); }},
    {"callStaticVoidString_2IntFunction", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;II)V", true,
     [](CJavaHelper& h) { return h.callStaticVoidString_2IntFunction("m", "e", "a", 1, "b", 2), none(); }},
    {"callStaticVoidString_BoolFunction", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZ)V", true,
     [](CJavaHelper& h) {
         // The caller gives each value next to its key, while the signature wants three strings
         // and then two bools, so the helper has to reorder them.
         return h.callStaticVoidString_BoolFunction("m", "e", "a", true, "b", false), none();
     }},
    {"callStaticVoidString_2StringFunction",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", true,
     [](CJavaHelper& h) {
         // All five are strings, so a wrong order would still match the signature. The order test
         // further down is what catches it.
         return h.callStaticVoidString_2StringFunction("m", "e", "a", "1", "b", "2"), none();
     }},
    {"callStaticVoidString_ByStringFunction",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", true,
     [](CJavaHelper& h) {
         return h.callStaticVoidString_ByStringFunction("m", "1", "2", "3", "4", "5"), none();
     }},
};

class JavaHelperTest : public test::PlatformTest {
protected:
    // A helper of the test's own, apart from the shared CSingleton<CJavaHelper> that the last test
    // points at another class.
    CJavaHelper helper{kLib};
};

TEST_F(JavaHelperTest, EveryHelperAnswersItsDefaultWhenTheClassIsMissing) {
    for (const HelperCase& c : kHelpers) {
        SCOPED_TRACE(c.name);
        // Alerts pile up over the rows, so each row compares with the count just before its call.
        const size_t alertsBefore = alerts().size();
        const JniValue answer = c.call(helper);
        eng::JniSignature sig;
        // The expected default comes from the result part of the signature, so the table needs no
        // column for it: "()I" leads to the default of Int.
        ASSERT_TRUE(eng::JniSignature::parse(c.signature, sig));
        // For void helpers the answer was made by none(), not by the helper, so there is nothing
        // to compare.
        if (answer.kind != JniValue::Kind::Void) {
            EXPECT_EQ(answer, JniValue::defaultOf(sig.result));
        }
        // Must be an ASSERT, because back() below needs at least one alert in the list.
        ASSERT_EQ(alerts().size(), alertsBefore + (c.alerts ? 1 : 0));
        if (c.alerts) {
            EXPECT_EQ(alerts().back().first, "m");
            EXPECT_EQ(alerts().back().second, "function not exist!");
        }
    }
}

// The lookup has to match the whole signature: with "()VX" defined, a call for "()V" must not find
// it. The null handlers are therefore not reached.
TEST_F(JavaHelperTest, AMethodWithAnotherSignatureIsMissingToo) {
    // The class exists, each method under a signature that is not the helper's.
    for (const HelperCase& c : kHelpers)
        registry().define(kLib, "m", std::string(c.signature) + "X", nullptr);
    // One properly defined method under another name, so the class is known while "m" remains
    // unmatched.
    registry().define(kLib, "other", "()V", [](const std::vector<JniValue>&) { return JniValue(); });
    for (const HelperCase& c : kHelpers) {
        SCOPED_TRACE(c.name);
        const size_t alertsBefore = alerts().size();
        c.call(helper);
        EXPECT_EQ(alerts().size(), alertsBefore + (c.alerts ? 1 : 0));
    }
    // Attempts that match no signature leave no record, for alerting and silent helpers alike.
    EXPECT_TRUE(registry().calls().empty());
}

TEST_F(JavaHelperTest, EveryHelperReachesItsSignatureAndPassesItsAnswerBack) {
    for (const HelperCase& c : kHelpers) {
        SCOPED_TRACE(c.name);
        eng::JniSignature sig;
        ASSERT_TRUE(eng::JniSignature::parse(c.signature, sig));
        JniValue answer;
        // Picks an answer that differs from the default of its kind, so a helper that fell back to
        // its default would fail. 2.5 has an exact float form, which makes the equality check
        // reliable.
        switch (sig.result) {
            case JniValue::Kind::Bool:
                answer = JniValue::ofBool(true);
                break;
            case JniValue::Kind::Int:
                answer = JniValue::ofInt(-77);
                break;
            case JniValue::Kind::Float:
                answer = JniValue::ofFloat(2.5f);
                break;
            case JniValue::Kind::String:
                // Text with a two-byte UTF-8 character, which must come back byte for byte. No
                // split is needed here, since 'p' is not a hex digit.
                answer = JniValue::ofString("r\xc3\xa9ponse");
                break;
            case JniValue::Kind::Void:
                break;
        }
        // Starts each row with an empty call record; the count of one at the end of the row relies
        // on it.
        registry().clear();
        // The answer is copied into the handler, which outlives this turn of the loop in the
        // registry.
        registry().define(kLib, "m", c.signature, [answer](const std::vector<JniValue>&) { return answer; });
        const JniValue got = c.call(helper);
        if (got.kind != JniValue::Kind::Void) {
            EXPECT_EQ(got, answer);
        }
        EXPECT_EQ(registry().calls().size(), 1u);
    }
    EXPECT_TRUE(alerts().empty());
}

// A facade call and the arguments Java must receive, in the order it receives them.
struct OrderCase {
    const char* name;
    std::function<void()> call;
    const char* method;
    std::vector<JniValue> expected;
};

TEST_F(JavaHelperTest, TheTwoValueHelpersPassBothKeysThenBothValues) {
    // Has to come before the calls: a method that is not defined records nothing, and the size
    // check below would find zero calls.
    standIn();
    // Each row uses different values, so a swapped pair shows. For "2Int" the call gives e, a, 1,
    // b, 2 and Java gets e, a, b, 1, 2. "ByStrings" already takes its arguments in the order of
    // the Java side and passes them straight through.
    const OrderCase cases[] = {
        {"2Int",
         [] { CPlatformDelegate::doEventVaule2Int("e", "a", 1, "b", 2); },
         "doEventVaule2Int",
         {JniValue::ofString("e"), JniValue::ofString("a"), JniValue::ofString("b"), JniValue::ofInt(1),
          JniValue::ofInt(2)}},
        {"2String",
         [] { CPlatformDelegate::doEventVaule2String("e", "a", "x", "b", "y"); },
         "doEventVaule2String",
         {JniValue::ofString("e"), JniValue::ofString("a"), JniValue::ofString("b"), JniValue::ofString("x"),
          JniValue::ofString("y")}},
        {"2Bool",
         [] { CPlatformDelegate::doEventVaule2Bool("e", "a", true, "b", false); },
         "doEventVaule2Bool",
         {JniValue::ofString("e"), JniValue::ofString("a"), JniValue::ofString("b"), JniValue::ofBool(true),
          JniValue::ofBool(false)}},
        {"ByStrings",
         [] { CPlatformDelegate::doEventVauleByStrings("e", "k1,k2", "n1", "v1,v2", "7"); },
         "doEventVauleByStrings",
         {JniValue::ofString("e"), JniValue::ofString("k1,k2"), JniValue::ofString("n1"),
          JniValue::ofString("v1,v2"), JniValue::ofString("7")}},
        {"1Int",
         [] { CPlatformDelegate::doEventVauleInt("e", "k", 9); },
         "doEventVauleInt",
         {JniValue::ofString("e"), JniValue::ofString("k"), JniValue::ofInt(9)}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        registry().clearCalls();
        c.call();
        const auto calls = registry().callsTo(c.method);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, c.expected);
    }
}

TEST_F(JavaHelperTest, InvalidTextIsMadeValidBeforeItCrosses) {
    std::vector<JniValue> seen;
    registry().define(kLib, "doEventByName", "(Ljava/lang/String;)V", [&](const std::vector<JniValue>& a) {
        seen = a;
        return JniValue();
    });
    // Six bytes go in. 0xff never occurs in UTF-8, and 0xc3 opens a two-byte character that the
    // following zero byte does not complete. The zero is appended as a counted string because a
    // plain literal would end there.
    CPlatformDelegate::doEventByName(std::string("ok\xff\xc3", 4) + std::string(1, '\0') + "z");
    ASSERT_EQ(seen.size(), 1u);
    // Each bad byte becomes the three-byte replacement character, so the first part grows from 4
    // to 2 + 3 + 3 = 8 bytes. The zero byte is kept, and the "z" behind it still crosses.
    EXPECT_EQ(seen[0].s, std::string("ok\xef\xbf\xbd\xef\xbf\xbd", 8) + std::string(1, '\0') + "z");
}

// ---- the facade over a missing platform -------------------------------------------------------------

TEST_F(JavaHelperTest, WithTheLibraryMissingTheFacadeAnswersItsDefaults) {
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("Magnet_Unlock"), 0);
    // The second argument does not come back as a fallback; the answer is the Int default.
    EXPECT_EQ(CPlatformDelegate::getRemoteIntValue("classic_adi_cfg", 1), 0);
    EXPECT_EQ(CPlatformDelegate::getRemoteStringValue("Types_cfg"), "");
    EXPECT_FALSE(CPlatformDelegate::getRemoteBoolValue("rate_switch"));
    EXPECT_FALSE(CPlatformDelegate::isNetworkConnected());
    EXPECT_FALSE(CPlatformDelegate::isFullAdFinished());
    EXPECT_FALSE(CPlatformDelegate::doCopyPictureToPhoto("/tmp/a.png", "", false));
    // The Java height falls back to 0 and the facade adds its 15 on top, so even a missing library
    // gives a height above zero.
    EXPECT_FLOAT_EQ(CPlatformDelegate::getBannerHeight(), 15.f);
    // Settles that none of the questions above alerted, so the single alert checked next belongs
    // to the event call.
    EXPECT_TRUE(alerts().empty());
    CPlatformDelegate::doEventVauleInt("e", "k", 1);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].first, "doEventVauleInt");
    EXPECT_EQ(alerts()[0].second, "function not exist!");
}

TEST_F(JavaHelperTest, TheBannerHeightLeavesRoomAboveTheBanner) {
    // The handler reads this variable by reference, so changing it between the calls changes what
    // Java answers: 0 gives 15 and 100 gives 115.
    float javaHeight = 0.f;
    registry().define(kLib, "getBannerHeight", "()F",
                      [&](const std::vector<JniValue>&) { return JniValue::ofFloat(javaHeight); });
    EXPECT_FLOAT_EQ(CPlatformDelegate::getBannerHeight(), 15.f);
    javaHeight = 100.f;
    EXPECT_FLOAT_EQ(CPlatformDelegate::getBannerHeight(), 115.f);
}

TEST_F(JavaHelperTest, CopyingAPictureNamesTheFileAfterTheLastSlash) {
    std::vector<JniValue> seen;
    // The signature has two strings and no bool, so the facade's third argument does not cross.
    registry().define(kLib, "copyToPhoto", "(Ljava/lang/String;Ljava/lang/String;)Z",
                      [&](const std::vector<JniValue>& a) {
                          seen = a;
                          return JniValue::ofBool(true);
                      });
    EXPECT_TRUE(CPlatformDelegate::doCopyPictureToPhoto("/data/shots/best.png", "", true));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].s, "/data/shots/best.png");
    // The name is what follows the last slash of the path: "/data/shots/best.png" gives
    // "best.png". The empty second argument does not take its place.
    EXPECT_EQ(seen[1].s, "best.png");
}

TEST_F(JavaHelperTest, TheFacadeSetsTheHelpersClassToTheFunctionLibrary) {
    // Puts a wrong path into the shared helper first, so the final check cannot pass on a value
    // left from earlier use.
    CSingleton<CJavaHelper>::getInstance()->setClassPath("elsewhere/Thing");
    // Drops any existing facade so that getInstance() has to build one, and building it is what
    // sets the path again.
    CPlatformDelegate::destroyInstance();
    CPlatformDelegate::getInstance();
    EXPECT_EQ(CSingleton<CJavaHelper>::getInstance()->getClassPath(), "org/tarnix/cpp/FunctionLibrary");
}

}  // namespace
