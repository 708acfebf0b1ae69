// The confirmation dialogs from the generated pack: how each lays out its text and buttons, the
// quit question's two answers, and the pending confirmation that keeps other dialogs off them.
#include <gtest/gtest.h>

#include <string>

#include "app/MainScene.h"
#include "app/SceneManager.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/DialogPackFixture.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/QuitGameDialog.h"
#include "dialogs/TipsDialog.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "home/HomeView.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"

namespace {

using dialogtest::PackTest;

// Where a confirmation puts its words and buttons, in its panel (W x H).
struct LayoutCase {
    // Used twice: to open the dialog through DialogMgr and, without its first seven characters
    // ("dialog_"), as the suffix of the test's name, so "dialog_quit" runs as "quit". A name
    // shorter than that would read past its end.
    const char* name;
    const char* textKey;  // null: the tips dialog's own "no define!!!"
    float fontSize;
    eng::Size box;
    float textBelowTop;  // the text's centre is at (W / 2, H - this)
    float lineSpacing;
    float buttonOffset;  // the buttons are at (W / 2 -+ this, 100)
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// PackTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ConfirmLayoutTest : public PackTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ConfirmLayoutTest, TextAndButtonsSitWhereTheDialogWantsThem) {
    const LayoutCase& c = GetParam();
    BasicDialog* d = DialogMgr::getInstance()->show(c.name);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(c.name, d->getName());
    EXPECT_EQ(d, scene()->getChildByName(c.name));
    EXPECT_FALSE(logged("placeholder")) << "every picture of the layout is in the pack";
    eng::Node* panel = d->getNodeByPath("dialog_bg");
    eng::Node* box = d->getNodeByPath("dialog_bg/content");
    ASSERT_NE(nullptr, panel);
    ASSERT_NE(nullptr, box);
    // The expected places are worked out from the panel's actual size, so they hold for a panel of
    // any size.
    const float W = panel->getContentSize().width, H = panel->getContentSize().height;
    EXPECT_EQ(c.box, box->getContentSize());
    EXPECT_EQ(eng::Vec2(W / 2, H - c.textBelowTop), box->getPosition());
    EXPECT_EQ(eng::Vec2(0.5f, 0.5f), box->getAnchorPoint());
    // The panel sits at 54 % of the window's height, less 30; the ribbon hangs from 60 above it.
    const eng::Size win = director()->getWinSize();
    // The panel's position is relative to its parent, so it is converted to world space before it
    // is compared with the window. In a window 1280 high the centre would be at 0.54 * 1280 - 30 =
    // 661.2.
    const eng::Vec2 at = panel->getParent()->convertToWorldSpace(panel->getPosition());
    EXPECT_NEAR(at.x, win.width * 0.5f, 0.01f);
    EXPECT_NEAR(at.y, win.height * 0.54f - 30.f, 0.01f);
    eng::Node* ribbon = d->getNodeByPath("dialog_bg/title_bg");
    ASSERT_NE(nullptr, ribbon);
    EXPECT_EQ(eng::Vec2(W / 2, H + 60), ribbon->getPosition());
    EXPECT_NE(nullptr, ribbon->getChildByName("title"));

    // The text must be the box's single child, which is what lets front() below stand for it.
    ASSERT_EQ(1u, box->getChildrenCount());
    auto* label = dynamic_cast<eng::Label*>(box->getChildren().front());
    ASSERT_NE(nullptr, label);
    if (c.textKey) {
        EXPECT_EQ(DialogTexts::text(c.textKey), label->getString());
        EXPECT_NE(c.textKey, label->getString()) << "a real text, not the key";
    } else {
        EXPECT_EQ("no define!!!", label->getString());
    }
    EXPECT_FLOAT_EQ(c.fontSize, label->getFontSize());
    EXPECT_FLOAT_EQ(c.lineSpacing, label->getLineSpacing());
    EXPECT_EQ(eng::Color4B(140, 35, 5, 255), label->getTextColor());
    // Relative to the box, so this is the box's own centre: (275, 100) for the 550 x 200 box of
    // the tips dialog.
    EXPECT_EQ(eng::Vec2(c.box.width / 2, c.box.height / 2), label->getPosition());

    eng::Node* quit = d->getNodeByPath("dialog_bg/btn_quit");
    eng::Node* playOn = d->getNodeByPath("dialog_bg/btn_playon");
    ASSERT_NE(nullptr, quit);
    ASSERT_NE(nullptr, playOn);
    // The offset is counted from the panel's middle to each side, so the centres of the two
    // buttons are 280 apart in the tips dialog and 300 in the quit one.
    EXPECT_EQ(eng::Vec2(W / 2 - c.buttonOffset, 100), quit->getPosition()) << "the quit picture on the left";
    EXPECT_EQ(eng::Vec2(W / 2 + c.buttonOffset, 100), playOn->getPosition());
    EXPECT_TRUE(quit->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Confirmations, ConfirmLayoutTest,
    ::testing::Values(LayoutCase{"dialog_tips", nullptr, 35, eng::Size(550, 200), 185, 5, 140},
                      LayoutCase{"dialog_quit", "quit_dialog_desc", 38, eng::Size(550, 150), 170, 0, 150}),
    [](const auto& p) { return std::string(p.param.name + 7); });

class QuitGameDialogTest : public PackTest {
protected:
    // As in the app, the dialogs go over the scene manager's one scene, and the quit ends the app
    // through it.
    void SetUp() override {
        PackTest::SetUp();
        // Called only to create the manager before a dialog is shown; the result is not needed.
        if (!IsSkipped())
            SceneManager::getInstance();
    }
    void TearDown() override {
        // The dialogs go before the scene manager whose scene they are on. The base TearDown
        // destroys DialogMgr once more, so destroyInstance has to accept a second call.
        DialogMgr::destroyInstance();
        SceneManager::destroyInstance();
        PackTest::TearDown();
    }
    // The quit question by name, with its "get" over.
    QuitGameDialog* openQuit() {
        // Null when the manager refuses to open the dialog or finds another type under the name,
        // so callers assert on the result before they use it. The frames let the opening animation
        // finish, so that a tap meets a dialog at rest.
        auto* d = dynamic_cast<QuitGameDialog*>(DialogMgr::getInstance()->show(DialogNames::kQuit));
        if (d)
            frames(15);
        return d;
    }
};

TEST_F(QuitGameDialogTest, QuitEndsTheAppWithTheDialogStillUp) {
    QuitGameDialog* d = openQuit();
    ASSERT_NE(nullptr, d);
    EXPECT_FALSE(d->getClosing());
    // Drops what opening the dialog logged, so the events checked below can only come from the
    // tap.
    clearLog();
    tap(d->getNodeByPath("dialog_bg/btn_quit"));
    EXPECT_TRUE(logged("doEventByName: quit_yes"));
    EXPECT_TRUE(director()->isEnding()) << "the app's loop stops after this frame";
    // Not closed first: still on the scene, tracked, not animating away, the question still pending.
    EXPECT_EQ(scene(), d->getParent());
    EXPECT_FALSE(d->getClosing());
    EXPECT_TRUE(DialogMgr::getInstance()->isTracked(d));
    EXPECT_TRUE(GameData::getInstance()->getIsWaitQuiting());
    EXPECT_FALSE(logged("game_quit_playon"));
}

TEST_F(QuitGameDialogTest, PlayOnClosesItAndReleasesThePendingConfirmation) {
    QuitGameDialog* d = openQuit();
    ASSERT_NE(nullptr, d);
    clearLog();
    tap(d->getNodeByPath("dialog_bg/btn_playon"));
    EXPECT_TRUE(logged("doEventByName: game_quit_playon"));
    // Read before any frame runs: the tap only starts the closing animation, so the dialog is
    // still on the scene and the pointer is still good.
    EXPECT_TRUE(d->getClosing()) << "\"out\" plays";
    EXPECT_FALSE(director()->isEnding());
    frames(13);  // "out" ends; the frame after it lets the dialog go
    EXPECT_EQ(nullptr, scene()->getChildByName(DialogNames::kQuit));
    EXPECT_EQ(0u, DialogMgr::getInstance()->getTrackedCount());
    EXPECT_FALSE(GameData::getInstance()->getIsWaitQuiting());
    EXPECT_FALSE(logged("quit_yes"));
    // Shows what the released flag is for: while the quit question is pending, the same call
    // returns null.
    EXPECT_NE(nullptr, DialogMgr::getInstance()->show(DialogNames::kTips)) << "named dialogs open again";
}

// A refused dialog comes back as null and is not tracked, so the count stays at 1. The quit
// question's own name is the exception and returns the dialog already on the screen.
TEST_F(QuitGameDialogTest, WhileItIsUpNoOtherNamedDialogOpens) {
    QuitGameDialog* d = openQuit();
    ASSERT_NE(nullptr, d);
    DialogMgr* mgr = DialogMgr::getInstance();
    EXPECT_EQ(nullptr, mgr->show(DialogNames::kRate));
    EXPECT_EQ(nullptr, mgr->show(DialogNames::kTips));
    EXPECT_EQ(nullptr, mgr->show(DialogNames::kRotate));
    EXPECT_EQ(d, mgr->show(DialogNames::kQuit)) << "asking again finds the one that is up";
    EXPECT_EQ(1u, mgr->getTrackedCount());
}

TEST_F(QuitGameDialogTest, OverALeaveQuestionOnlyTheQuitQuestionOpens) {
    // Built by the factory and handed over as an object, so it takes the show overload for a ready
    // dialog and not the lookup by name.
    auto* tips = dynamic_cast<TipsDialog*>(DialogFactory::getDialogByName(DialogNames::kTips));
    ASSERT_NE(nullptr, tips);
    DialogMgr* mgr = DialogMgr::getInstance();
    mgr->show(tips);
    frames(15);
    // The tips dialog keeps the rating prompt out but lets the quit question through, which then
    // sits on the scene itself and not inside the tips dialog.
    EXPECT_EQ(nullptr, mgr->show(DialogNames::kRate));
    BasicDialog* quit = mgr->show(DialogNames::kQuit);
    ASSERT_NE(nullptr, dynamic_cast<QuitGameDialog*>(quit));
    EXPECT_EQ(scene(), quit->getParent());
}

}  // namespace

namespace {

// The home screen's back key, on the real home screen under the scene manager.
class HomeBackKeyTest : public dialogtest::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        if (IsSkipped())
            return;
        home = HomeView::create();
        ASSERT_NE(nullptr, home);
        // The view goes in through the scene manager, so the back key takes its real path and the
        // question lands on the main scene.
        SceneManager::getInstance()->enterNextSingleSceneImmediately(SCENE_HOME, home);
        frames(2);
    }
    void TearDown() override {
        DialogMgr::destroyInstance();
        SceneManager::destroyInstance();
        PackTest::TearDown();
    }
    // Sends the whole key stroke, press and release, so no key is left down for the next call.
    void back() {
        director()->getInputDispatcher().keyPressed(eng::KeyCode::Back);
        director()->getInputDispatcher().keyReleased(eng::KeyCode::Back);
    }
    // Asked for again at each use; the quit question is a child of this scene and not of the home
    // view.
    eng::Node* mainScene() { return SceneManager::getInstance()->getMainScene(); }
    HomeView* home = nullptr;
};

TEST_F(HomeBackKeyTest, AsksToQuitAndTheNextPressTakesTheQuestionAway) {
    back();
    auto* quit = dynamic_cast<QuitGameDialog*>(mainScene()->getChildByName(DialogNames::kQuit));
    ASSERT_NE(nullptr, quit);
    EXPECT_TRUE(DialogMgr::getInstance()->isTracked(quit));
    frames(15);
    back();
    // No frame has run since the press, so the dialog is only marked as closing and the pointer is
    // still valid. After the 13 frames below it must not be used, which is why the next check
    // searches by name.
    EXPECT_TRUE(quit->getClosing()) << "a second press closes the top dialog";
    frames(13);
    EXPECT_EQ(nullptr, mainScene()->getChildByName(DialogNames::kQuit));
    EXPECT_FALSE(director()->isEnding());
    back();
    EXPECT_NE(nullptr, mainScene()->getChildByName(DialogNames::kQuit)) << "and a third asks again";
}

TEST_F(HomeBackKeyTest, AQuickSecondPressWhileItPopsInAsksNoSecondQuestion) {
    back();
    frames(3);  // "get" still running
    back();
    int questions = 0;
    // Counts each child with the name, adding 1 for a match and 0 otherwise. getChildByName
    // returns a single node and would hide a duplicate.
    for (eng::Node* child : mainScene()->getChildren()) questions += child->getName() == DialogNames::kQuit;
    EXPECT_EQ(1, questions);
    // The early press neither stacked a second question nor closed the first. Once the opening has
    // finished, the next press closes it as usual.
    frames(15);
    back();
    frames(13);
    EXPECT_EQ(nullptr, mainScene()->getChildByName(DialogNames::kQuit)) << "and the one it has still closes";
}

TEST_F(HomeBackKeyTest, TakesAnOpenRatingPromptAwayFirst) {
    // The prompt may hang on the home view or on the main scene, and the back key has to find it
    // in both. A plain node is enough here, since only its name marks it as the prompt.
    for (eng::Node* holder : {static_cast<eng::Node*>(home), mainScene()}) {
        eng::Node* rate = eng::Node::create();
        rate->setName(DialogNames::kRate);
        holder->addChild(rate, 101);
        // Cleared in each round, or the "quit_ignore" of the first holder would satisfy the check
        // for the second.
        clearLog();
        back();
        // No frame has run since the key, so the prompt has to be removed at once, without a
        // closing animation.
        EXPECT_EQ(nullptr, holder->getChildByName(DialogNames::kRate));
        EXPECT_TRUE(logged("doEventByName: quit_ignore"));
        EXPECT_EQ(nullptr, mainScene()->getChildByName(DialogNames::kQuit)) << "no question over the prompt";
    }
}

}  // namespace
