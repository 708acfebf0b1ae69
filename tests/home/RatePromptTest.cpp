// The rating prompt through its buttons, as a finger presses them: stars, the reasons, the thanks,
// and what each way out sends and stores.
#include <gtest/gtest.h>

#include <string>

#include "GameScreenTestSupport.h"
#include "app/MainScene.h"
#include "data/GameData.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "home/RateDataMgr.h"
#include "home/RateLayer_Intercept.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/MySprite.h"

namespace {

using screentest::GameScreenTest;

class RatePromptTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before a screen is opened.
        if (IsSkipped())
            return;
        open("GameLayer");  // over the game, as after a game over
        ResourceHandler::getInstance()->toloadPlist("plist/new_common.plist");
        ResourceHandler::getInstance()->toloadPlist(getLanguagePlistFilePath());
    }

    // Puts the prompt into the main scene under the name that isOpen() searches for. The test gets
    // a plain pointer, so a test that closes the prompt first takes a RefPtr to keep the layer
    // alive through that tap.
    RateLayer_Intercept* openPrompt() {
        RateLayer_Intercept* rate = RateLayer_Intercept::create();
        rate->setName(RateLayer_Intercept::kName);
        sm()->getMainScene()->addChild(rate, RateLayer_Intercept::kZOrder);
        advance(0.3);  // the panel's pop
        return rate;
    }
    bool isOpen() const {
        return sm()->getMainScene()->getChildByName(RateLayer_Intercept::kName) != nullptr;
    }

    // Presses a node through the input dispatcher instead of calling its handler, so a disabled
    // button is tested as the player meets it. A failed ASSERT leaves only this helper; the
    // calling test runs on.
    void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        // getPosition() is relative to the parent, so the parent has to convert it to the world
        // point that the dispatcher takes.
        const eng::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
        eng::InputDispatcher& input = director()->getInputDispatcher();
        input.touchBegan(6, at);
        input.touchEnded(6, at);
        advance(0.1);
    }

    std::string analytics() const { return kit::readFile(dataDir() + "/analytics.log"); }
    // The analytics lines of one event, in order.
    std::string events(const std::string& name) const {
        std::string out;
        std::string all = analytics();
        size_t at = 0;
        // The name must stand between two tabs, so an event whose line ends right after its name,
        // such as rate_show, is not found here; the tests search analytics() for those.
        while ((at = all.find("\t" + name + "\t", at)) != std::string::npos) {
            // The line starts after the last newline before the match, or at 0 when the match is
            // in the log's first line.
            const size_t start = all.rfind('\n', at) == std::string::npos ? 0 : all.rfind('\n', at) + 1;
            const size_t end = all.find('\n', at);
            out += all.substr(start, end - start) + "\n";
            // Going on from the line's end keeps a line from being added twice. If the last line
            // has no newline, end is npos and the next find ends the loop.
            at = end;
        }
        return out;
    }
};

TEST_F(RatePromptTest, EachPromptCountsAndTheStarViewWaitsForAStar) {
    RateLayer_Intercept* rate = openPrompt();
    // The test never calls show(): opening the prompt is what counts it and sends rate_show.
    EXPECT_EQ(RateDataMgr::getIntance()->getShowTimeToday(), 1);
    EXPECT_NE(analytics().find("doEventByName\trate_show\n"), std::string::npos);
    ASSERT_NE(rate->getRateButton(), nullptr);
    EXPECT_FALSE(rate->getRateButton()->isEnabled());
    EXPECT_TRUE(rate->getRateButton()->isGrey());
    tap(rate->getRateButton());
    EXPECT_TRUE(isOpen()) << "no star, no rating";
    EXPECT_EQ(events("rate_star"), "");

    // Stars are numbered from 0, so this is the third one. getSelectStarNum() gives the index 2,
    // while the event sent later carries the number 3.
    tap(rate->getStar(2));
    EXPECT_EQ(rate->getSelectStarNum(), 2);
    EXPECT_TRUE(rate->getRateButton()->isEnabled());
    EXPECT_FALSE(rate->getRateButton()->isGrey());
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::get();
    // With index 2 chosen, stars 0 to 2 must use their "_1" frames and stars 3 and 4 their "_0"
    // frames.
    for (int i = 0; i < RateLayer_Intercept::kStarCount; ++i)
        EXPECT_EQ(rate->getStar(i)->getSpriteFrame(),
                  frames.getSpriteFrameByName("rate_intercept/star_" + std::to_string(i) +
                                              (i <= 2 ? "_1.png" : "_0.png")))
            << i;
    tap(rate->getStar(4));
    EXPECT_EQ(rate->getDescription()->getString(), getLocalString("rate_desc_fivestars"));
    // Going from the fifth star back to the second must undo both effects: the five-star text
    // returns to the initial one, and star 2 goes dark again.
    tap(rate->getStar(1));
    EXPECT_EQ(rate->getDescription()->getString(), getLocalString("rate_desc_init"));
    EXPECT_EQ(rate->getStar(2)->getSpriteFrame(), frames.getSpriteFrameByName("rate_intercept/star_2_0.png"));
    // The same star again changes nothing.
    tap(rate->getStar(1));
    EXPECT_EQ(rate->getSelectStarNum(), 1);
    EXPECT_EQ(rate->getRateSteps(), 0);
    EXPECT_TRUE(rate->getRateButton()->isEnabled());
}

TEST_F(RatePromptTest, FiveStarsHandOverToThePlatformAndClose) {
    // The RefPtr holds the layer while the tap on its own button takes it out of the scene.
    eng::RefPtr<RateLayer_Intercept> rate(openPrompt());
    EXPECT_TRUE(GameData::getInstance()->getIsFirstRate());
    tap(rate->getStar(4));
    tap(rate->getRateButton());
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(events("rate_star"), "doEventVauleByStrings\trate_star\tstars\t\t5\t\n");
    // The prompt hands over with "false", where the request at launch logs "true", so the log
    // tells the two paths apart.
    EXPECT_NE(analytics().find("doRate\tfalse\n"), std::string::npos) << analytics();
    EXPECT_TRUE(RateDataMgr::getIntance()->getIsRateDone());
    EXPECT_FALSE(GameData::getInstance()->getIsFirstRate());
    EXPECT_FALSE(RateDataMgr::getIntance()->shouldShow());
}

// countsAsRated is the rated mark expected after a low rating under the given switch text.
struct LowCase {
    const char* rateSwitch;
    bool countsAsRated;
};

class LowRatingTest : public RatePromptTest, public testing::WithParamInterface<LowCase> {};

TEST_P(LowRatingTest, ThreeStarsOpenTheReasonsAndCloseStoresNothingMore) {
    CPlatformSetup::standIn()->set("rate_switch", GetParam().rateSwitch);
    RateLayer_Intercept* rate = openPrompt();
    tap(rate->getStar(2));
    tap(rate->getRateButton());
    ASSERT_TRUE(isOpen());
    // Step 0 is the star view, step 1 the reasons and step 2 the thanks. The same button moves
    // through all of them.
    EXPECT_EQ(rate->getRateSteps(), 1);
    EXPECT_EQ(events("rate_star"), "doEventVauleByStrings\trate_star\tstars\t\t3\t\n");
    EXPECT_FALSE(rate->getStar(0)->isVisible()) << "the star view is hidden";
    ASSERT_NE(rate->getReasonRow(4), nullptr);
    // The mark is settled as soon as the stars are sent. The same check after closing shows that
    // the close button does not change it.
    EXPECT_EQ(RateDataMgr::getIntance()->getIsRateDone(), GetParam().countsAsRated);
    eng::RefPtr<RateLayer_Intercept> hold(rate);
    tap(rate->getCloseButton());
    EXPECT_FALSE(isOpen());
    EXPECT_NE(analytics().find("doEventByName\trate_ignore\n"), std::string::npos);
    // A low rating must not reach the platform's review at all, so even the bare event name may
    // not appear.
    EXPECT_EQ(analytics().find("doRate"), std::string::npos);
    EXPECT_EQ(RateDataMgr::getIntance()->getIsRateDone(), GetParam().countsAsRated);
    // A new manager has to take the mark from the store, which shows that it was saved and not
    // just held in memory.
    RateDataMgr::destroyInstance();
    EXPECT_EQ(RateDataMgr::getIntance()->getIsRateDone(), GetParam().countsAsRated) << "as stored";
}

// Only "true" leaves the player unrated, so the prompt may come back; an empty switch acts like
// "false".
INSTANTIATE_TEST_SUITE_P(RateSwitch, LowRatingTest,
                         testing::Values(LowCase{"false", true}, LowCase{"true", false}, LowCase{"", true}));

TEST_F(RatePromptTest, TickedReasonsAreSentInOrderAfterTheThanks) {
    RateLayer_Intercept* rate = openPrompt();
    tap(rate->getStar(0));
    tap(rate->getRateButton());
    ASSERT_EQ(rate->getRateSteps(), 1);
    // The button that sent the stars is locked again for the reasons, and its state follows the
    // number of ticks: none locks it, one or more unlocks it.
    EXPECT_FALSE(rate->getRateButton()->isEnabled()) << "no reason ticked yet";
    tap(rate->getRateButton());
    EXPECT_EQ(rate->getRateSteps(), 1);
    tap(rate->getReasonRow(3));
    EXPECT_TRUE(rate->getRateButton()->isEnabled());
    tap(rate->getReasonRow(3));
    EXPECT_FALSE(rate->getRateButton()->isEnabled()) << "the last tick removed";
    EXPECT_FALSE(rate->getReasonFlag(3));
    // Row 3 is ticked before row 0 on purpose: the events must follow the rows, not the taps. Rows
    // count from 0 and reasons from 1, so they go out as 1 and then 4.
    tap(rate->getReasonRow(3));
    tap(rate->getReasonRow(0));
    EXPECT_TRUE(rate->getReasonFlag(0));
    EXPECT_TRUE(rate->getReasonFlag(3));
    const eng::SpriteFrame* yes =
        eng::SpriteFrameCache::get().getSpriteFrameByName("rate_intercept/checkbox_yes.png");
    // Without this check a missing frame would be null, and a tick box without a frame would
    // compare equal to it.
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(rate->getTickBox(0)->getSpriteFrame(), yes);
    EXPECT_EQ(rate->getTickBox(3)->getSpriteFrame(), yes);
    EXPECT_NE(rate->getTickBox(1)->getSpriteFrame(), yes);
    tap(rate->getRateButton());
    EXPECT_EQ(rate->getRateSteps(), 2);
    EXPECT_FALSE(rate->getReasonRow(0)->isVisible());
    EXPECT_EQ(events("rate_low"), "") << "nothing is sent before the thanks are closed";
    const eng::SpriteFrame* closeLabel = eng::SpriteFrameCache::get().getSpriteFrameByName(
        "label_btn_close_" + getCurSupportLanguageString() + ".png");
    ASSERT_NE(closeLabel, nullptr);
    EXPECT_EQ(rate->getRateButtonLabel()->getSpriteFrame(), closeLabel);
    eng::RefPtr<RateLayer_Intercept> hold(rate);
    // This tap on the thanks view both sends the reasons and closes the prompt.
    tap(rate->getRateButton());
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(events("rate_low"),
              "doEventVauleByStrings\trate_low\treasons\t\t1\t\n"
              "doEventVauleByStrings\trate_low\treasons\t\t4\t\n");
}

TEST_F(RatePromptTest, NothingUnderThePromptHearsATouch) {
    RateLayer_Intercept* rate = openPrompt();
    (void)rate;
    int heard = 0;
    eng::TouchListener* under = eng::TouchListener::create();
    // Returning true would claim the touch, so the listener counts any touch that gets past the
    // prompt.
    under->onTouchBegan = [&heard](eng::Touch*, eng::InputEvent*) {
        ++heard;
        return true;
    };
    eng::Node* below = eng::Node::create();
    sm()->getMainScene()->addChild(below, 50);
    director()->getInputDispatcher().addTouchListener(under, below);
    eng::InputDispatcher& input = director()->getInputDispatcher();
    // A bare point near the corner is used instead of tap(), because the prompt must stop touches
    // that land on none of its buttons too.
    input.touchBegan(7, eng::Vec2(20, 20));
    input.touchEnded(7, eng::Vec2(20, 20));
    advance(0.1);
    EXPECT_EQ(heard, 0);
}

}  // namespace
