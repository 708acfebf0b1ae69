/*
 * Checks how BasicLayer picks and loads layouts, finds nodes by path and guards its buttons, and
 * how a toast comes and goes. Several tests write a small JSON layout of their own first; others
 * use the dialog_tips layout. Touches go in through the director's input dispatcher, and time
 * moves through frames and advance, so a check can name an exact moment. BasicLayer::btnTouching
 * is static and outlives a layer, so a test that begins a touch also ends it.
 */
#include <gtest/gtest.h>

#include "board/TouchBoard.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "game/GameLayerData.h"
#include "ui/Base/BasicLayer.h"
#include "ui/Base/Toast.h"
#include "ui_base/FrameworkFixture.h"

namespace {

using test::ProbeDialog;

// A window ratio, height over width (1280 / 720 = 1.7777), and the file it should pick. `tall`
// lets a layout use its Max variant; without it a ratio of 2.1 stops at Full.
struct RatioCase {
    float ratio;
    bool tall;
    const char* expected;
};

class CsbVariantTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(CsbVariantTest, PicksTheLayoutForTheWindowRatio) {
    const RatioCase& c = GetParam();
    EXPECT_EQ(c.expected, BasicLayer::csbPathForRatio("ui/home.csb", c.ratio, c.tall));
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, CsbVariantTest,
    ::testing::Values(RatioCase{1.7777f, true, "ui/home.csb"}, RatioCase{2.f, true, "ui/homeFull.csb"},
                      RatioCase{2.1f, true, "ui/homeMax.csb"}, RatioCase{1.7777f, false, "ui/home.csb"},
                      RatioCase{2.f, false, "ui/homeFull.csb"}, RatioCase{2.1f, false, "ui/homeFull.csb"}));

class BasicLayerTest : public test::FrameworkTest {
protected:
    // The root's name is what later tells the test which of the files was loaded.
    void writeNamedRoot(const std::string& file, const std::string& rootName) {
        writeAsset(file, R"({"version":1,"root":{"kind":"Node","name":")" + rootName + R"("}})");
    }
    eng::InputDispatcher& input() { return director()->getInputDispatcher(); }
    // Touch position of a button in world coordinates.
    eng::Vec2 at(BasicLayer* layer, const std::string& path) {
        // The path must name a node in the layout, as n is used unchecked. The middle is taken in
        // the node's own space, so its position, scale and parents are all applied by the
        // conversion.
        eng::Node* n = layer->getNodeByPath(path);
        return n->convertToWorldSpace(
            eng::Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
    }
};

TEST_F(BasicLayerTest, TallWindowsLoadTheirVariants) {
    writeNamedRoot("ui/s.csb", "base");
    writeNamedRoot("ui/sFull.csb", "full");
    writeNamedRoot("ui/sMax.csb", "max");
    // With a width of 720 these heights give ratios of 1.78, 2.0 and 2.1. The last two rows share
    // a height, so `tall` alone makes the difference between them.
    struct {
        float height;
        bool tall;
        const char* root;
    } cases[] = {{1280, true, "base"}, {1440, true, "full"}, {1512, true, "max"}, {1512, false, "full"}};
    for (const auto& c : cases) {
        director()->setDesignResolutionSize(720, c.height, eng::ResolutionPolicy::ShowAll);
        BasicLayer* layer = BasicLayer::create();
        ASSERT_TRUE(layer->bindCsb("ui/s.csb", c.tall));
        EXPECT_EQ(c.root, layer->getRootNode()->getName()) << c.height << " " << c.tall;
        // The root sits in the middle of the design area, at (360, 720) for a height of 1440.
        EXPECT_EQ(eng::Vec2(360, c.height / 2), layer->getRootNode()->getPosition());
    }
}

TEST_F(BasicLayerTest, InitRecordsTheWindowAndAClearBackground) {
    director()->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::ShowAll);
    BasicLayer* layer = BasicLayer::create();
    EXPECT_FLOAT_EQ(1.f, layer->getScaleFactor());  // max(720/768, 1280/1280)
    ASSERT_NE(nullptr, layer->getBackgroundLayer());
    // Opacity 0 leaves the background unseen, and order -1 puts it behind children at the default
    // order 0.
    EXPECT_EQ(0, layer->getBackgroundLayer()->getOpacity());
    EXPECT_EQ(-1, layer->getBackgroundLayer()->getLocalZOrder());
}

TEST_F(BasicLayerTest, MissingOrMalformedLayoutBuildsNothing) {
    // The JSON breaks off inside a child, so this file can be opened but not parsed; ui/none.csb
    // is never written at all.
    writeAsset("ui/broken.csb", R"({"version":1,"root":{"kind":"Node","children":[{"kind":)");
    for (const char* file : {"ui/none.csb", "ui/broken.csb"}) {
        BasicLayer* layer = BasicLayer::create();
        // create may already have added children, so the count is compared with this start and not
        // with 0.
        size_t before = layer->getChildrenCount();
        EXPECT_FALSE(layer->bindCsb(file));
        // Runs on the same layer after bindCsb has failed, so the checks below cover what both
        // ways of loading leave behind.
        EXPECT_FALSE(layer->initWithCsb(file));
        EXPECT_EQ(nullptr, layer->getRootNode());
        EXPECT_EQ(nullptr, layer->getTimeline());
        EXPECT_EQ(before, layer->getChildrenCount());
        EXPECT_TRUE(logged(file));
    }
}

TEST_F(BasicLayerTest, NodeMapKeysArePathNames) {
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    // Keys start below the layout's root: "_root" is a child of it, and deeper names are joined
    // with '/'.
    EXPECT_NE(nullptr, d->getNodeByPath("_root"));
    EXPECT_NE(nullptr, d->getNodeByPath("_root/num_curpage"));
    EXPECT_NE(nullptr, d->getNodeByPath("_root/btn_ok/sign"));
    // A nameless node has no entry, but its children are found below an empty step.
    EXPECT_NE(nullptr, d->getNodeByPath("_root//star"));
    EXPECT_EQ(nullptr, d->getNodeByPath("root"));  // the root itself is not in the map
}

TEST_F(BasicLayerTest, InitWithCsbFillsTheVisibleArea) {
    writeAsset("ui/full.csb", R"({"version":1,"root":{"kind":"Panel","name":"p","children":[
        {"kind":"Panel","name":"bar","percentSize":[1,0.1],"percentPosition":[0,0.9]}]}})");
    BasicLayer* layer = BasicLayer::create();
    ASSERT_TRUE(layer->initWithCsb("ui/full.csb"));
    eng::Size visible = director()->getVisibleSize();
    EXPECT_EQ(visible, layer->getRootNode()->getContentSize());
    // The percent size must be worked out against the root's new size: in a visible height of 1280
    // the bar is 128 high.
    EXPECT_EQ(eng::Size(visible.width, visible.height * 0.1f), layer->getNodeByPath("bar")->getContentSize());
    // The layout holds no animation, so there is no timeline to play.
    EXPECT_EQ(nullptr, layer->getTimeline());
}

TEST_F(BasicLayerTest, HoldingAButtonLocksTheOthersAndKeepsEarlierDisabledOnes) {
    writeAsset("ui/three.csb", R"({"version":1,"root":{"kind":"Node","name":"r","children":[
        {"kind":"Button","name":"a","normal":"a.png","size":[100,100],"position":[-200,0]},
        {"kind":"Button","name":"b","normal":"b.png","size":[100,100],"position":[0,0]},
        {"kind":"Button","name":"c","normal":"c.png","size":[100,100],"position":[200,0],"enabled":false}]}})");
    // Button c starts out disabled while b is enabled, so a release that simply enabled every
    // button would be caught.
    ProbeDialog* layer = ProbeDialog::create("screen", "ui/three.csb");
    scene()->addChild(layer);
    auto button = [&](const char* n) { return static_cast<eng::ui::Button*>(layer->getNodeByPath(n)); };

    // From here finger 1 holds a, which must stay enabled itself or its own release could not
    // count as a click.
    input().touchBegan(1, at(layer, "a"));
    EXPECT_TRUE(BasicLayer::btnTouching);
    EXPECT_TRUE(button("a")->isEnabled());
    EXPECT_FALSE(button("b")->isEnabled());
    EXPECT_FALSE(button("c")->isEnabled());
    // A second finger on another button does nothing while the first is held.
    input().touchBegan(2, at(layer, "b"));
    input().touchEnded(2, at(layer, "b"));
    input().touchEnded(1, at(layer, "a"));
    EXPECT_FALSE(BasicLayer::btnTouching);
    EXPECT_TRUE(button("a")->isEnabled());
    EXPECT_TRUE(button("b")->isEnabled());
    EXPECT_FALSE(button("c")->isEnabled());  // disabled before the hold, stays so
    EXPECT_TRUE(layer->getHeldButtons().empty());
    // Exactly one click, from a: pressing and releasing b during the hold left no trace, not even
    // a delayed one.
    EXPECT_EQ(std::vector<std::string>{"a"}, layer->clicked);
}

TEST_F(BasicLayerTest, ClicksAreIgnoredWhileClosing) {
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    d->show();  // closing while "get" plays
    input().touchBegan(1, at(d, "_root/btn_ok"));
    input().touchEnded(1, at(d, "_root/btn_ok"));
    EXPECT_TRUE(d->clicked.empty());
    // "get" lasts 20 frames in this layout; after them the same touch counts.
    frames(20);
    input().touchBegan(2, at(d, "_root/btn_ok"));
    input().touchEnded(2, at(d, "_root/btn_ok"));
    EXPECT_EQ(std::vector<std::string>{"btn_ok"}, d->clicked);
}

TEST_F(BasicLayerTest, ClicksAreIgnoredWhileTheTrayDragsAPiece) {
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    d->show();
    frames(20);
    TouchBoard* tray = TouchBoard::create(eng::Size(720, 300), 0.f);
    // The tray is in no scene that would own it, so the test holds it until GameLayerData has let
    // go.
    tray->retain();
    GameLayerData::getIntance()->setTouchBoard(tray);
    tray->setTouching(true);
    input().touchBegan(1, at(d, "_root/btn_ok"));
    input().touchEnded(1, at(d, "_root/btn_ok"));
    EXPECT_TRUE(d->clicked.empty());
    // The same touch is repeated with the flag down, which shows that the drag alone blocked the
    // first one.
    tray->setTouching(false);
    input().touchBegan(2, at(d, "_root/btn_ok"));
    input().touchEnded(2, at(d, "_root/btn_ok"));
    EXPECT_EQ(std::vector<std::string>{"btn_ok"}, d->clicked);
    // Clear the shared pointer before the release, or GameLayerData could be left pointing at a
    // freed tray for later tests.
    GameLayerData::getIntance()->setTouchBoard(nullptr);
    tray->release();
}

TEST_F(BasicLayerTest, PressedEffectScalesTheButtonWithASignAndRestoresIt) {
    ProbeDialog* d = ProbeDialog::create("dialog_tips");
    d->getSignPictures()[7] = {"sign.png", "sign_on.png"};
    d->show();
    frames(20);
    auto* ok = static_cast<eng::ui::Button*>(d->getNodeByPath("_root/btn_ok"));
    // Read before any press, so the checks hold whatever scale the layout gives the button.
    float before = ok->getScale();
    // btn_ok's pressed picture differs from its normal one: no scale, only the sign picture.
    input().touchBegan(1, at(d, "_root/btn_ok"));
    EXPECT_FLOAT_EQ(before, ok->getScale());
    input().touchEnded(1, at(d, "_root/btn_ok"));

    ok->loadTexturePressed(ok->getNormalPicture());
    d->analysisNode(d->getRootNode(), "");  // pressed == normal: the pressed look scales
    input().touchBegan(2, at(d, "_root/btn_ok"));
    // A button at scale 1 would stand at 0.95 here.
    EXPECT_FLOAT_EQ(before * 0.95f, ok->getScale());
    // (5, 5) lies off the button: sliding away must undo the pressed look before the finger lifts,
    // and lifting must not change the scale again.
    input().touchMoved(2, eng::Vec2(5, 5));
    EXPECT_FLOAT_EQ(before, ok->getScale());
    input().touchEnded(2, eng::Vec2(5, 5));
    EXPECT_FLOAT_EQ(before, ok->getScale());
}

TEST_F(BasicLayerTest, ToastPopsWaitsFadesCallsBackAndLeaves) {
    int called = 0;
    eng::Node* toast = showToast("Saved", [&] { ++called; });
    ASSERT_NE(nullptr, toast);
    // The toast leaves its parent at the end, which could free it; this reference keeps the last
    // check valid.
    eng::RefPtr<eng::Node> hold(toast);
    EXPECT_EQ(1000, toast->getLocalZOrder());
    const eng::Size& ss = scene()->getContentSize();
    // The distance below the centre depends on the scene's height: 1440 gives y = 720 - 230 = 490,
    // and 1280 gives 640 - 200 = 440.
    float drop = ss.height == 1560.f ? 220.f : (ss.height == 1440.f ? 230.f : 200.f);
    EXPECT_EQ(eng::Vec2(ss.width / 2, ss.height / 2 - drop), toast->getPosition());
    EXPECT_FLOAT_EQ(0.01f, toast->getScale());
    // The checks stand at 0.2 s, where the pop overshoots to 1.1, at 2.3 s, settled at scale 1 and
    // still opaque, and just past 2.8 s, when the fade is over.
    advance(0.2);
    EXPECT_NEAR(1.1f, toast->getScale(), 1e-3);
    advance(0.1 + 2.0);
    EXPECT_FLOAT_EQ(1.f, toast->getScale());
    EXPECT_EQ(255, toast->getOpacity());
    EXPECT_EQ(0, called);
    // Two extra steps leave room for stages that end between two frames.
    advance(0.5 + 2 * eng::Director::kFixedStep);
    EXPECT_EQ(1, called);
    EXPECT_EQ(nullptr, toast->getParent());
}

}  // namespace
