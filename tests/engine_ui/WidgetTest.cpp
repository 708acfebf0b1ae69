/*
 * Drives the widgets as a player would, by feeding touches to the input dispatcher and advancing
 * the clock, then checks clicks, scroll offsets, events and cell reuse. Widgets are mostly put in
 * the scene first, which then owns them, while the tests keep plain pointers. The y axis points
 * up, so a list filled from the top has its first row at the highest y. Clone tests set values
 * that differ from one another and read them back from the copy. The list tests share a data
 * source whose row count can be changed before a reload.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "support/TestEnv.h"

namespace {

using eng::ui::TouchEventType;

class WidgetTest : public test::EngineTest {
protected:
    eng::InputDispatcher& input() { return director()->getInputDispatcher(); }
    // The scene owns the returned button; the pointer is good for as long as the button stays
    // attached.
    eng::ui::Button* addButton(const std::string& name, eng::Vec2 at) {
        auto* b = eng::ui::Button::create("btn.png", "btn_on.png");
        b->setName(name);
        b->setContentSize(eng::Size(100, 60));
        b->setPosition(at);
        scene()->addChild(b);
        return b;
    }
};

TEST_F(WidgetTest, ButtonClicksOnlyWhenReleasedInsideAndEnabled) {
    auto* b = addButton("b", eng::Vec2(200, 200));
    std::vector<TouchEventType> touches;
    int clicks = 0;
    b->addTouchEventListener([&](eng::Ref*, TouchEventType t) { touches.push_back(t); });
    b->addClickEventListener([&](eng::Ref*) { ++clicks; });

    input().touchBegan(1, eng::Vec2(210, 205));
    // State 1 is the pressed picture and state 0 the normal one, which must be back after the
    // release.
    EXPECT_EQ(1, b->getShownState());  // pressed picture
    input().touchEnded(1, eng::Vec2(210, 205));
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(0, b->getShownState());

    input().touchBegan(2, eng::Vec2(210, 205));
    input().touchMoved(2, eng::Vec2(400, 400));
    // Dragging off the button drops the highlight while the touch is still down.
    EXPECT_FALSE(b->isHighlighted());
    input().touchEnded(2, eng::Vec2(400, 400));
    EXPECT_EQ(1, clicks);  // released outside

    b->setEnabled(false);
    input().touchBegan(3, eng::Vec2(210, 205));
    input().touchEnded(3, eng::Vec2(210, 205));
    EXPECT_EQ(1, clicks);
    // The first touch gives two events, the second three, and the one on the disabled button none.
    // A release outside is still reported as Ended, so a listener that wants clicks cannot rely on
    // Ended alone.
    EXPECT_EQ(
        (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended, TouchEventType::Began,
                                     TouchEventType::Moved, TouchEventType::Ended}),
        touches);
}

TEST_F(WidgetTest, HiddenAncestorKeepsTouchesAway) {
    auto* panel = eng::ui::Panel::create();
    scene()->addChild(panel);
    auto* b = eng::ui::Button::create("btn.png");
    b->setContentSize(eng::Size(100, 60));
    b->setPosition(100, 100);
    panel->addChild(b);
    int clicks = 0;
    b->addClickEventListener([&](eng::Ref*) { ++clicks; });
    // Only the panel is hidden and the button's own flag is left alone, so the touch has to be
    // refused because of an ancestor.
    panel->setVisible(false);
    input().touchBegan(1, eng::Vec2(100, 100));
    input().touchEnded(1, eng::Vec2(100, 100));
    EXPECT_EQ(0, clicks);
}

TEST_F(WidgetTest, CloneCopiesSettingsAndChildrenButNotCallbacks) {
    auto* b = addButton("orig", eng::Vec2(50, 60));
    b->setTag(4);
    b->setScale(1.5f);
    b->setEnabled(false);
    auto* sign = eng::Node::create();
    sign->setName("sign");
    b->addChild(sign);
    int clicks = 0;
    b->addClickEventListener([&](eng::Ref*) { ++clicks; });

    auto* copy = dynamic_cast<eng::ui::Button*>(b->clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ("orig", copy->getName());
    EXPECT_EQ(4, copy->getTag());
    EXPECT_FLOAT_EQ(1.5f, copy->getScale());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_EQ("btn_on.png", copy->getPressedPicture());
    EXPECT_EQ(eng::Size(100, 60), copy->getContentSize());
    EXPECT_NE(nullptr, copy->getChildByName("sign"));
    // The child must be a copy of its own. Sharing the pointer would give one node two parents.
    EXPECT_NE(sign, copy->getChildByName("sign"));

    // The copy was cloned disabled. Unless it is enabled and moved under the touch, zero clicks
    // would say nothing about the callback.
    copy->setEnabled(true);
    copy->setPosition(500, 500);
    scene()->addChild(copy);
    input().touchBegan(1, eng::Vec2(500, 500));
    input().touchEnded(1, eng::Vec2(500, 500));
    EXPECT_EQ(0, clicks);
}

TEST_F(WidgetTest, TextWrapsInsideItsAreaWidth) {
    const std::string words = "Clear the target blocks to finish each level and win rewards";
    auto* line = eng::ui::Text::create(words, "", 30.f);
    auto* wrapped = eng::ui::Text::create(words, "", 30.f);
    wrapped->setTextAreaWidth(200.f);
    ASSERT_GT(line->getContentSize().width, 200.f);
    EXPECT_LE(wrapped->getContentSize().width, 200.f);
    // More than twice the height of one line means that the text wrapped onto at least three
    // lines.
    EXPECT_GT(wrapped->getContentSize().height, 2.f * line->getContentSize().height);
    wrapped->setString("Short");
    EXPECT_FLOAT_EQ(line->getContentSize().height, wrapped->getContentSize().height) << "one line fits";
    // A width of 0 turns wrapping off, so the same words measure as wide as the text that never
    // had an area.
    wrapped->setTextAreaWidth(0.f);
    wrapped->setString(words);
    EXPECT_FLOAT_EQ(line->getContentSize().width, wrapped->getContentSize().width);
}

TEST_F(WidgetTest, CloneKeepsWhatEachKindAddsToAWidget) {
    auto* img = eng::ui::ImageView::create("panel.png");
    img->setSliceInset(12.f);
    img->setContentSize(eng::Size(300, 120));
    auto* imgCopy = dynamic_cast<eng::ui::ImageView*>(img->clone());
    ASSERT_NE(nullptr, imgCopy);
    EXPECT_EQ("panel.png", imgCopy->getPicture());
    EXPECT_FLOAT_EQ(12.f, imgCopy->getSliceInset());
    EXPECT_EQ(eng::Size(300, 120), imgCopy->getContentSize());

    auto* text = eng::ui::Text::create("Score", "", 30.f);
    text->setTextColor(eng::Color4B(1, 2, 3, 4));
    auto* textCopy = dynamic_cast<eng::ui::Text*>(text->clone());
    ASSERT_NE(nullptr, textCopy);
    EXPECT_EQ("Score", textCopy->getString());
    EXPECT_FLOAT_EQ(30.f, textCopy->getFontSize());
    EXPECT_EQ(eng::Color4B(1, 2, 3, 4), textCopy->getTextColor());
    // A second clone is taken after these two calls, because the first was made before the width
    // and the shadow were set.
    text->setTextAreaWidth(120.f);
    text->enableShadow(eng::Color4B(9, 9, 9, 255), eng::Size(0, -2));
    textCopy = dynamic_cast<eng::ui::Text*>(text->clone());
    ASSERT_NE(nullptr, textCopy);
    EXPECT_FLOAT_EQ(120.f, textCopy->getTextAreaWidth());
    EXPECT_TRUE(textCopy->hasShadow());

    auto* bar = eng::ui::LoadingBar::create("bar.png", 40.f);
    bar->setDirection(eng::ui::LoadingBar::Direction::Right);
    auto* barCopy = dynamic_cast<eng::ui::LoadingBar*>(bar->clone());
    ASSERT_NE(nullptr, barCopy);
    EXPECT_FLOAT_EQ(40.f, barCopy->getPercent());
    EXPECT_EQ(eng::ui::LoadingBar::Direction::Right, barCopy->getDirection());

    auto* panel = eng::ui::Panel::create();
    panel->setBackGroundColor(eng::Color3B(9, 8, 7), 100);
    panel->setClippingEnabled(true);
    panel->setSizePercent(eng::Vec2(0.5f, 0.25f));
    auto* panelCopy = dynamic_cast<eng::ui::Panel*>(panel->clone());
    ASSERT_NE(nullptr, panelCopy);
    // The three colour bytes and the separate opacity of 100 come back joined in one four-part
    // colour.
    EXPECT_EQ(eng::Color4B(9, 8, 7, 100), panelCopy->getBackGroundColor());
    EXPECT_TRUE(panelCopy->isClippingEnabled());
    EXPECT_TRUE(panelCopy->isSizePercentEnabled());
    EXPECT_EQ(eng::Vec2(0.5f, 0.25f), panelCopy->getSizePercent());

    auto* pv = eng::ui::PageView::create();
    pv->setInertiaScrollEnabled(false);
    auto* pvCopy = dynamic_cast<eng::ui::PageView*>(pv->clone());
    ASSERT_NE(nullptr, pvCopy);
    EXPECT_FALSE(pvCopy->isInertiaScrollEnabled());
}

TEST_F(WidgetTest, DetachKeepsTheNodeAliveForAnotherParent) {
    auto* b = addButton("b", eng::Vec2(0, 0));
    // Detaching returns the same node without a parent and without destroying it. The pool holds
    // it only until it next drains, so a new parent has to take it before the frame ends.
    eng::Node* detached = eng::ui::detachFromParent(b);
    EXPECT_EQ(b, detached);
    EXPECT_EQ(nullptr, b->getParent());
    auto* other = eng::Node::create();
    scene()->addChild(other);
    other->addChild(b);
    frames(1);  // the pool drains; the new parent keeps it
    EXPECT_EQ(other, b->getParent());
}

TEST_F(WidgetTest, LoadingBarClampsAndCutsThePicture) {
    // The constructor value goes through the same clamp as the setter: 150 becomes 100, and -3
    // becomes 0.
    auto* bar = eng::ui::LoadingBar::create("bar.png", 150.f);
    EXPECT_FLOAT_EQ(100.f, bar->getPercent());
    bar->setPercent(-3.f);
    EXPECT_FLOAT_EQ(0.f, bar->getPercent());
    bar->setPercent(25.f);
    float full = bar->getContentSize().width;
    // The content size stays that of the full bar and only the shown rectangle shrinks, here to a
    // quarter of the width.
    EXPECT_FLOAT_EQ(full * 0.25f, bar->getShownRect().size.width);
    bar->setDirection(eng::ui::LoadingBar::Direction::Right);
    // With Direction::Right the right end of the picture is kept, so a quarter of the bar begins
    // at three quarters of its width.
    EXPECT_FLOAT_EQ(full * 0.75f, bar->getShownRect().origin.x);
}

TEST_F(WidgetTest, PageViewScrollsToAPageOnTheClockAndReportsTheTurn) {
    auto* pv = eng::ui::PageView::create();
    pv->setContentSize(eng::Size(300, 200));
    for (int i = 0; i < 3; ++i) pv->addPage(eng::ui::Panel::create());
    scene()->addChild(pv);
    std::vector<eng::ui::ScrollEvent> seen;
    pv->addEventListener([&](eng::Ref*, eng::ui::ScrollEvent e) { seen.push_back(e); });

    pv->scrollToPage(2, 0.3f);
    EXPECT_TRUE(pv->isScrolling());
    // Half of the 0.3 s has passed and the index still names the old page. The next step takes the
    // clock to 0.35 s, beyond the end of the scroll.
    advance(0.15);
    EXPECT_EQ(0u, pv->getCurrentPageIndex());
    advance(0.2);
    EXPECT_EQ(2u, pv->getCurrentPageIndex());
    // The offset runs negative: page 2 of a 300 wide view is at -2 * 300. The pages move with it,
    // so page 2 lands at 600 - 600 = 0.
    EXPECT_FLOAT_EQ(-600.f, pv->getScrollOffset());
    EXPECT_FLOAT_EQ(0.f, pv->getPage(2)->getPositionX());
    // Guards the size() - 2 index below. Other scroll events may come earlier, but the last two
    // must be the end of the scroll and then the page turn.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(eng::ui::ScrollEvent::PageTurned, seen.back());
    EXPECT_EQ(eng::ui::ScrollEvent::ScrollEnded, seen[seen.size() - 2]);
    // Index 9 is brought down to the last page, which is 2.
    pv->scrollToPage(9, 0.f);  // clamped
    EXPECT_EQ(2u, pv->getCurrentPageIndex());
}

TEST_F(WidgetTest, PageViewWithoutInertiaSettlesOnTheNearestPage) {
    for (bool inertia : {true, false}) {
        auto* pv = eng::ui::PageView::create();
        pv->setContentSize(eng::Size(300, 200));
        pv->setInertiaScrollEnabled(inertia);
        for (int i = 0; i < 3; ++i) pv->addPage(eng::ui::Panel::create());
        scene()->addChild(pv);
        // A quick, short flick to the left: 60 px in one frame.
        input().touchBegan(1, eng::Vec2(200, 100));
        input().touchMoved(1, eng::Vec2(140, 100));
        // Letting one frame pass between the move and the release gives the 60 px a duration, and
        // so a speed for the flick.
        frames(1);
        input().touchEnded(1, eng::Vec2(140, 100));
        advance(0.5);
        // 60 px is a fifth of a page, so the nearest page is still 0. With inertia the speed of
        // the flick turns to page 1 instead.
        EXPECT_EQ(inertia ? 1u : 0u, pv->getCurrentPageIndex()) << inertia;
        // The first view would otherwise lie under the second at the same spot and compete for its
        // touches.
        pv->removeFromParent();
    }
}

// Keeps a list 250 px high with rows of two heights and two reuse types, and counts how many cells
// were created and how many taken back from the view. The callbacks capture the fixture, so they
// may run only while it exists.
class ListViewTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        list = eng::ui::ListView::create();
        list->setContentSize(eng::Size(300, 250));
        scene()->addChild(list);
        eng::ui::ListView::DataSource src;
        // Reads the member at each call, so a test can change count and then call reloadData().
        src.count = [this] { return count; };
        src.cellHeight = [](int idx) { return idx % 2 ? 50.f : 100.f; };  // two kinds of rows
        src.cellAt = [this](eng::ui::ListView* view, int idx) {
            std::string type = idx % 2 ? "small" : "big";
            // Gives back a spare cell of this type, or null when there is none; only then is a new
            // one made. Cells are typed by parity because a row's height depends on it.
            eng::ui::ListCell* c = view->dequeueCell(type);
            if (c) {
                ++reused;
            } else {
                c = eng::ui::ListCell::create(type);
                ++made;
            }
            return c;
        };
        // The callbacks are filled in before this call, since setting the source already lays out
        // the first cells: tests read them without a reload or a frame.
        list->setDataSource(src);
    }
    eng::ui::ListView* list = nullptr;
    int count = 20;
    int made = 0, reused = 0;
};

TEST_F(ListViewTest, ShowsOnlyTheCellsInViewAndReusesByType) {
    // Rows: 100,50,100,50,... -> 250 px shows rows 0..2 exactly; row 3 starts at the bottom edge.
    EXPECT_EQ(3u, list->getShownCells().size());
    EXPECT_FLOAT_EQ(1500.f, list->getContentHeight());
    // Ten rows of 100 and ten of 50 make 1500, less the 250 in view.
    EXPECT_FLOAT_EQ(1250.f, list->getMaxOffset());
    ASSERT_NE(nullptr, list->cellAtIndex(0));
    // With y pointing up, the first row sits at 250 - 100 = 150.
    EXPECT_FLOAT_EQ(150.f, list->cellAtIndex(0)->getPositionY());  // top row at the top

    // Rows 0 to 3 take up 300 px, so the view now spans 300 to 550 and holds rows of 100, 50 and
    // 100. That is the same mix as rows 0 to 2.
    list->setContentOffset(300.f);  // rows 4..6
    EXPECT_EQ(nullptr, list->cellAtIndex(0));
    ASSERT_NE(nullptr, list->cellAtIndex(4));
    EXPECT_EQ("big", list->cellAtIndex(4)->getReuseType());
    EXPECT_EQ(4, list->cellAtIndex(4)->getIdx());
    // No fourth cell is made, which requires the cells that left the view to be put aside before
    // the new rows ask for theirs.
    EXPECT_EQ(3, made);
    EXPECT_EQ(3, reused);
    for (auto* c : list->getShownCells()) EXPECT_EQ(c->getIdx() % 2 ? "small" : "big", c->getReuseType());

    list->setContentOffset(99999.f);
    EXPECT_FLOAT_EQ(1250.f, list->getContentOffset());
    list->setContentOffset(-5.f);
    EXPECT_FLOAT_EQ(0.f, list->getContentOffset());
}

TEST_F(ListViewTest, AnimatedOffsetArrivesOnTheClock) {
    std::vector<eng::ui::ScrollEvent> seen;
    list->addEventListener([&](eng::Ref*, eng::ui::ScrollEvent e) { seen.push_back(e); });
    // Six rows lie above row 6, three of 100 and three of 50, so its offset is 450.
    list->setContentOffsetInDuration(list->offsetForIndex(6), 0.5f);
    advance(0.25);
    // Strict bounds halfway through leave the shape of the easing curve open; they ask only that
    // the list has moved and has not arrived.
    EXPECT_GT(list->getContentOffset(), 0.f);
    EXPECT_LT(list->getContentOffset(), 450.f);
    advance(0.3);
    EXPECT_FLOAT_EQ(450.f, list->getContentOffset());
    EXPECT_FALSE(list->isScrolling());
    EXPECT_EQ(eng::ui::ScrollEvent::ScrollEnded, seen.back());
}

TEST_F(ListViewTest, DraggingScrollsAndInertiaCoastsOnlyWhenOn) {
    for (bool inertia : {true, false}) {
        // The first pass leaves the list far down, so each pass starts again from the top.
        list->setContentOffset(0.f);
        list->setInertiaScrollEnabled(inertia);
        director()->getInputDispatcher().touchBegan(1, eng::Vec2(100, 50));
        director()->getInputDispatcher().touchMoved(1, eng::Vec2(100, 90));  // finger up 40 px
        EXPECT_FLOAT_EQ(40.f, list->getContentOffset()) << inertia;
        director()->getInputDispatcher().touchEnded(1, eng::Vec2(100, 90));
        advance(3.0);  // the coast slows to a stop well within this
        if (inertia) {
            // Beyond 400 the list has coasted well past the 40 px drag. Staying under the maximum
            // of 1250 shows that it slowed down by itself and was not stopped by the end of the
            // list.
            EXPECT_GT(list->getContentOffset(), 400.f);
            EXPECT_LT(list->getContentOffset(), list->getMaxOffset());
        } else {
            EXPECT_FLOAT_EQ(40.f, list->getContentOffset());
        }
        EXPECT_FALSE(list->isScrolling()) << inertia;
    }
}

// The same rows in the three fillings: where cell 0 and cell 1 sit, and which way a finger drags.
TEST_F(ListViewTest, DirectionAndFillPlaceTheCellsAndTheDrag) {
    using Dir = eng::ui::ListView::Direction;
    // Filled from the top, row 0 is at 250 - 100 = 150, row 1 at 250 - 150 = 100, and an offset of
    // 30 lifts row 0 to 180. Filled from the bottom, row 0 starts at 0 and scrolling by 30 lowers
    // it to -30. Horizontally the row height serves as the cell width, so cells are 100 by 250 and
    // move left.
    const struct {
        Dir dir;
        bool bottomUp;
        eng::Vec2 cell0, cell1, cell0Scrolled;  // cell 0 at offset 0, cell 1, cell 0 at offset 30
        eng::Size size0;
        eng::Vec2 fingerTo;  // from (100, 100): a drag of 40 px that scrolls forward
    } cases[] = {
        {Dir::Vertical, false, {0, 150}, {0, 100}, {0, 180}, {300, 100}, {100, 140}},
        {Dir::Vertical, true, {0, 0}, {0, 100}, {0, -30}, {300, 100}, {100, 60}},
        {Dir::Horizontal, false, {0, 0}, {100, 0}, {-30, 0}, {100, 250}, {60, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "horizontal " << (c.dir == Dir::Horizontal) << " bottomUp " << c.bottomUp);
        list->setContentOffset(0.f);
        // The direction and the fill must take effect at once, as the cells are read without a
        // reload or a frame.
        list->setDirection(c.dir);
        list->setFillBottomUp(c.bottomUp);
        EXPECT_FLOAT_EQ(1500.f, list->getContentExtent());
        // The length in view is the width of 300 when horizontal and the height of 250 otherwise,
        // so the largest offset is 1200 or 1250.
        const float view = c.dir == Dir::Horizontal ? 300.f : 250.f;
        EXPECT_FLOAT_EQ(1500.f - view, list->getMaxOffset());
        ASSERT_NE(nullptr, list->cellAtIndex(0));
        ASSERT_NE(nullptr, list->cellAtIndex(1));
        EXPECT_EQ(c.cell0, list->cellAtIndex(0)->getPosition());
        EXPECT_EQ(c.cell1, list->cellAtIndex(1)->getPosition());
        EXPECT_EQ(c.size0, list->cellAtIndex(0)->getContentSize());
        list->setContentOffset(30.f);
        EXPECT_EQ(c.cell0Scrolled, list->cellAtIndex(0)->getPosition());
        list->setContentOffset(0.f);
        // Without this the release could start a coast and the offset would not stay at exactly
        // 40.
        list->setInertiaScrollEnabled(false);
        director()->getInputDispatcher().touchBegan(1, eng::Vec2(100, 100));
        director()->getInputDispatcher().touchMoved(1, c.fingerTo);
        director()->getInputDispatcher().touchEnded(1, c.fingerTo);
        EXPECT_FLOAT_EQ(40.f, list->getContentOffset());
    }
}

TEST_F(ListViewTest, ACellOrPageRemovedBehindTheViewsBackIsHarmless) {
    // Row 1 is taken out of the tree without the list being told. Scrolling on then recycles the
    // cell, and the reload goes through the view's cells again; both must cope with one that has
    // no parent.
    list->cellAtIndex(1)->removeFromParent();
    frames(1);  // the pool drains; the view still holds the cell
    list->setContentOffset(400.f);
    list->reloadData();
    EXPECT_FALSE(list->getShownCells().empty());

    auto* pv = eng::ui::PageView::create();
    pv->setContentSize(eng::Size(300, 200));
    for (int i = 0; i < 3; ++i) pv->addPage(eng::ui::Panel::create());
    scene()->addChild(pv);
    pv->getPage(1)->removeFromParent();
    frames(1);
    // Page 2 can still be reached after page 1 was detached directly, so the view keeps its own
    // record of pages and the indexes do not shift.
    pv->setCurrentPageIndex(2);
    EXPECT_EQ(2u, pv->getCurrentPageIndex());
}

TEST_F(ListViewTest, ReloadWithFewerCellsKeepsTheOffsetInRange) {
    list->setContentOffset(1250.f);
    count = 3;
    list->reloadData();
    // Three rows measure 100 + 50 + 100 = 250, exactly the height of the view. The largest offset
    // is then 0, and the old 1250 has to be pulled back to it.
    EXPECT_FLOAT_EQ(0.f, list->getContentOffset());
    EXPECT_EQ(3u, list->getShownCells().size());
    // With no rows at all the reload must also drop the cells that are on show.
    count = 0;
    list->reloadData();
    EXPECT_TRUE(list->getShownCells().empty());
}

}  // namespace

namespace {

// The display face travels in the pack; a button title set to it opens it (no fallback), a clone
// keeps it, and an unknown face falls back with one line.
class ButtonTitleFontTest : public test::EngineTest {};

TEST_F(ButtonTitleFontTest, TitleUsesTheDisplayFaceOfThePack) {
    // This test reads the built asset pack instead of the test's data directory, so it stops here
    // when the pack or its font is absent. A missing font would otherwise look like a fault in the
    // button.
    ASSERT_FALSE(test::builtAssetsDir().empty());
    eng::FileUtils::get().setAssetRoots({test::builtAssetsDir()});
    ASSERT_FALSE(eng::FileUtils::get().fullPathForFilename("fonts/display.otf").empty());
    auto* b = eng::ui::Button::create("new_common/challenge_btn.png");
    ASSERT_NE(nullptr, b);
    scene()->addChild(b);
    b->setTitleText("Play");
    b->setTitleFontName("fonts/display.otf");
    // Frames pass before the log is read, so a face that is opened only when the title is drawn is
    // covered too.
    frames(2);
    EXPECT_EQ("fonts/display.otf", b->getTitleFontName());
    EXPECT_FALSE(logged("not found")) << "the pack's display face opens";
    auto* copy = dynamic_cast<eng::ui::Button*>(b->clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ("fonts/display.otf", copy->getTitleFontName());
    EXPECT_EQ("Play", copy->getTitleText());

    b->setTitleFontName("fonts/no_such_face.otf");
    frames(2);
    EXPECT_TRUE(logged("fonts/no_such_face.otf")) << "an unknown face falls back with a line";
    // Falling back changes the face only; the title text stays.
    EXPECT_EQ("Play", b->getTitleText());
}

}  // namespace
