// Who is asked for consent: the platform's country against the list of the member states of the
// European Union, compared as the platform says it (first two characters, case-sensitive), and the
// acceptance that is stored for good.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/JniFakeRegistry.h"
#include "engine/JniHelper.h"
#include "engine/KeyValueStore.h"
#include "home/consent/GDPRChecker.h"
#include "home/consent/TermsAcceptDialog.h"
#include "platform/CJavaHelper.h"
#include "support/TestEnv.h"
#include "ui/lang/DeviceLocale.h"

namespace {

// Puts a fake registry behind JniHelper. The fixture keeps its own shared pointer to it, so a test
// can define or redefine platform methods after the backend is installed.
class ConsentTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform = std::make_shared<eng::JniFakeRegistry>();
        eng::JniHelper::setBackend(platform);
    }
    void TearDown() override {
        // The answer defined by country() captures this fixture, so the backend is detached before
        // the fixture goes away.
        eng::JniHelper::setBackend(nullptr);
        EngineTest::TearDown();
    }
    // The platform answers "getCurrentCountry" with `answer` and counts the questions.
    void country(const std::string& answer) {
        platform->define(CJavaHelper::kFunctionLibrary, "getCurrentCountry", "()Ljava/lang/String;",
                         [this, answer](const std::vector<eng::JniValue>&) {
                             ++asked;
                             return eng::JniValue::ofString(answer);
                         });
    }

    std::shared_ptr<eng::JniFakeRegistry> platform;
    // Raised by the platform answer itself, which lets a test prove that no lookup took place.
    int asked = 0;
};

TEST_F(ConsentTest, TheCountryAsTheSystemSaysItDecides) {
    const struct {
        const char* answer;
        const char* code;
        bool asks;
    } cases[] = {
        {"de", "de", true},  {"fr", "fr", true},  {"hr", "hr", true},  {"ie", "ie", true},
        {"us", "us", false}, {"gb", "gb", false}, {"ch", "ch", false}, {"no", "no", false},
        {"DE", "DE", false},  // the codes arrive in lower case; anything else is no match
        {"deu", "de", true},  // only the first two characters count
        {"d", "d", false},   {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        country(c.answer);
        // Dropping the checker makes each row start with one created after that row's answer was
        // defined.
        GDPRChecker::destroyInstance();
        GDPRChecker* checker = GDPRChecker::getInstance();
        // "deu" is cut to "de" and then matches, while "d" is shorter than two characters and
        // stays as it is.
        EXPECT_EQ(checker->getCurrentContryCode(), c.code);
        EXPECT_EQ(checker->isGDPRCountry(), c.asks);
        // The dialog's decision can equal the country's only because nothing has been accepted in
        // this test.
        EXPECT_EQ(TermsAcceptDialog::isNeedShow(), c.asks);
    }
}

// Pins the length and both ends of the list, then passes each entry through the overload that
// takes a code, which needs no platform answer.
TEST_F(ConsentTest, TheListHoldsTheTwentySevenMemberStates) {
    const auto& list = GDPRChecker::getInstance()->getCountryList();
    ASSERT_EQ(list.size(), 27u);
    EXPECT_EQ(list.front(), "fr");
    EXPECT_EQ(list.back(), "hr");
    for (const std::string& code : list) {
        EXPECT_EQ(code.size(), 2u) << code;
        EXPECT_TRUE(GDPRChecker::getInstance()->isGDPRCountry(code)) << code;
    }
}

TEST_F(ConsentTest, APlatformWithoutAnAnswerIsNotAsked) {
    // No "getCurrentCountry" at all: the helper's empty answer.
    EXPECT_EQ(GDPRChecker::getInstance()->getCurrentContryCode(), "");
    EXPECT_FALSE(TermsAcceptDialog::isNeedShow());
    EXPECT_FALSE(GDPRChecker::getInstance()->isAdmobConstentInfoReceived());
    EXPECT_FALSE(GDPRChecker::getInstance()->isAdmobLocationInEeaOrUnknown());
}

TEST_F(ConsentTest, AcceptingIsStoredAtOnceAndThenTheCountryIsNoLongerAsked) {
    country("de");
    EXPECT_TRUE(TermsAcceptDialog::isNeedShow());
    EXPECT_EQ(asked, 1);
    GDPRChecker::getInstance()->accept();
    // The default is false, so true can only come from a written value.
    EXPECT_TRUE(eng::KeyValueStore::get().getBoolForKey(GDPRChecker::kAcceptKey, false));
    // The next start reads it back.
    GDPRChecker::destroyInstance();
    // The old instance is gone, so the acceptance must come from the store.
    EXPECT_TRUE(GDPRChecker::getInstance()->hasAccept());
    EXPECT_FALSE(TermsAcceptDialog::isNeedShow());
    // The count stays at 1 only if isNeedShow() checks the acceptance before it turns to the
    // country.
    EXPECT_EQ(asked, 1) << "an accepted player's country is not looked up";
}

// A region may follow "-" or "_", and a script part is skipped: "zh-Hant-TW" gives "tw". Without a
// region the language supplies one, as "sv" gives "se". An unknown two-letter language is still
// accepted, with an empty country, whereas "german" and the empty tag are refused.
TEST(ConsentLocale, TheRunsTagGivesTheCountryItsRegionOrTheLanguagesUsualOne) {
    const struct {
        const char* tag;
        bool ok;
        const char* language;
        const char* country;
    } cases[] = {
        {"de", true, "de", "de"},         {"de-AT", true, "de", "at"}, {"en-US", true, "en", "us"},
        {"en", true, "en", "us"},         {"en-GB", true, "en", "gb"}, {"fr_CA", true, "fr", "ca"},
        {"zh-Hant-TW", true, "zh", "tw"}, {"ja", true, "ja", "jp"},    {"sv", true, "sv", "se"},
        {"pt-BR", true, "pt", "br"},      {"xx", true, "xx", ""},      {"", false, "", ""},
        {"german", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        std::string language, country;
        EXPECT_EQ(DeviceLocale::localeForTag(c.tag, language, country), c.ok);
        // For a refused tag only the return value is checked, not what the two strings hold.
        if (!c.ok)
            continue;
        EXPECT_EQ(language, c.language);
        EXPECT_EQ(country, c.country);
    }
}

}  // namespace
