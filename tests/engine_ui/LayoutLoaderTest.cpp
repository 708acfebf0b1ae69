/*
 * Checks how a JSON layout becomes a node tree and a timeline, and how faults in it are reported.
 * createNode and createTimeline read the same asset separately, so a file can give one without the
 * other. check() works on bytes in memory and also lists timeline paths that reach no node. The
 * malformed cases at the end run one body over a table and expect null from both loaders, with the
 * path and the place in the log.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/LayoutLoader.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine_ui/LayoutFixture.h"

namespace {

class LayoutLoaderTest : public test::AssetFileTest {};

TEST_F(LayoutLoaderTest, BuildsTheNamedTreeWithWidgetsAndPercentLayout) {
    writeAsset("ui/dialog.csb", test::kDialogLayout);
    // The tree is never added to a scene, so this reference is what keeps it alive for the length
    // of the test.
    eng::RefPtr<eng::Node> root(eng::LayoutLoader::createNode("ui/dialog.csb"));
    ASSERT_TRUE(root);
    EXPECT_EQ("root", root->getName());
    auto* panel = dynamic_cast<eng::ui::Panel*>(root->getChildByName("_root"));
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(eng::Vec2(60, 440), panel->getPosition());

    // Paths start below the node they are asked on, so the root's own name is not part of them.
    auto* ok = dynamic_cast<eng::ui::Button*>(root->getChildByPath("_root/btn_ok"));
    ASSERT_NE(nullptr, ok);
    EXPECT_EQ("Button", ok->getDescription());
    EXPECT_EQ(7, ok->getTag());
    EXPECT_EQ("ok.png", ok->getNormalPicture());
    EXPECT_EQ("ok_on.png", ok->getPressedPicture());
    EXPECT_EQ(eng::Size(200, 90), ok->getContentSize());
    EXPECT_NE(nullptr, dynamic_cast<eng::Sprite*>(ok->getChildByName("sign")));

    // Percent position follows the parent's size.
    auto* text = dynamic_cast<eng::ui::Text*>(root->getChildByPath("_root/num_curpage"));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("1/3", text->getString());
    // The panel is 600 by 400, so [0.5, 0.9] gives 0.5 * 600 = 300 and 0.9 * 400 = 360.
    EXPECT_EQ(eng::Vec2(300, 360), text->getPosition());
    // The nameless node is still built, with its named child.
    EXPECT_NE(nullptr, root->findDescendant("star"));
}

TEST_F(LayoutLoaderTest, ReadsTheTimelineWithRangesAndEvents) {
    writeAsset("ui/dialog.csb", test::kDialogLayout);
    eng::RefPtr<eng::Timeline> t(eng::LayoutLoader::createTimeline("ui/dialog.csb"));
    ASSERT_TRUE(t);
    EXPECT_EQ(40, t->getDuration());
    ASSERT_NE(nullptr, t->findAnimation("get"));
    // "out" starts on frame 20, the same frame on which "get" ends; ranges may share a boundary.
    EXPECT_EQ(20, t->findAnimation("out")->startFrame);
    EXPECT_EQ(nullptr, t->findAnimation("idle"));
    ASSERT_EQ(2u, t->getEvents().size());
    EXPECT_EQ("finish", t->getEvents()[1].name);
    EXPECT_EQ(3u, t->getTracks().size());
}

TEST_F(LayoutLoaderTest, CheckNamesTimelinePathsThatReachNoNode) {
    // The dialog's tracks all reach their nodes.
    writeAsset("ui/dialog.csb", test::kDialogLayout);
    auto good = eng::LayoutLoader::check(eng::FileUtils::get().getData("ui/dialog.csb"), "ui/dialog.csb");
    ASSERT_TRUE(good.ok);
    EXPECT_TRUE(good.unresolvedPaths.empty());
    // The nameless node counts too: root, _root, btn_ok, sign, btn_close, num_curpage, the
    // nameless one and star.
    EXPECT_EQ(8u, good.nodeCount);
    // "hidden/star" sits below a nameless node: no path reaches it. "ghost" does not exist.
    std::string text = R"({"version":1,"root":{"kind":"Node","children":[{"kind":"Node","children":[
        {"kind":"Node","name":"star"}]},{"kind":"Node","name":"a"}]},"timeline":{"duration":5,"tracks":[
        {"node":"a","property":"rotation","keys":[{"frame":0,"value":1}]},
        {"node":"star","property":"rotation","keys":[{"frame":0,"value":1}]}],
        "events":[{"frame":1,"name":"e","node":"ghost"}]}})";
    // The bytes are passed directly and "x.csb" is only a label; no such file is written.
    auto bad = eng::LayoutLoader::check(std::vector<unsigned char>(text.begin(), text.end()), "x.csb");
    ASSERT_TRUE(bad.ok);  // still loads: such tracks just animate nothing
    // Each entry gives the place, with an index from 0, and the path that failed. Track 0 is
    // absent because "a" is a direct child of the root.
    EXPECT_EQ((std::vector<std::string>{"timeline/tracks[1] \"star\"", "timeline/events[0] \"ghost\""}),
              bad.unresolvedPaths);
}

TEST_F(LayoutLoaderTest, AFileWithoutTimelineHasNoneButStillBuilds) {
    writeAsset("a.csb", R"({"version":1,"root":{"kind":"Node","name":"r"}})");
    // Null here means that the file has no timeline, which does not stop the tree from being
    // built.
    EXPECT_EQ(nullptr, eng::LayoutLoader::createTimeline("a.csb"));
    EXPECT_NE(nullptr, eng::LayoutLoader::createNode("a.csb"));
}

TEST_F(LayoutLoaderTest, PageViewChildrenBecomePages) {
    writeAsset("p.csb", R"({"version":1,"root":{"kind":"PageView","name":"pv","size":[100,50],"inertia":false,
        "children":[{"kind":"Panel","name":"p0"},{"kind":"Panel","name":"p1"},{"kind":"Panel","name":"p2"}]}})");
    eng::RefPtr<eng::Node> root(eng::LayoutLoader::createNode("p.csb"));
    auto* pv = dynamic_cast<eng::ui::PageView*>(root.get());
    ASSERT_NE(nullptr, pv);
    EXPECT_EQ(3u, pv->getPageCount());
    EXPECT_FALSE(pv->isInertiaScrollEnabled());
    eng::Node* second = pv->getPage(1);
    ASSERT_NE(nullptr, second);
    // Pages sit side by side, one view width apart, so page 1 of a 100 wide view starts at x =
    // 100.
    EXPECT_EQ(100.f, second->getPositionX());
}

struct BadLayout {
    // Also becomes the test's name, so it must stay unique after the generator below has replaced
    // its punctuation.
    const char* name;
    const char* text;
    const char* place;  // fragment the log line must name
};
// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// BadLayout. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadLayout& c, std::ostream* os) {
    *os << c.name;
}

class MalformedLayoutTest : public test::AssetFileTest, public ::testing::WithParamInterface<BadLayout> {};

TEST_P(MalformedLayoutTest, LogsThePathAndThePlaceAndBuildsNothing) {
    const BadLayout& c = GetParam();
    writeAsset("bad.csb", c.text);
    // Both loaders must refuse the file even when only one half is bad: a broken timeline also
    // prevents the node from being built, and a broken tree the timeline.
    EXPECT_EQ(nullptr, eng::LayoutLoader::createNode("bad.csb"));
    EXPECT_EQ(nullptr, eng::LayoutLoader::createTimeline("bad.csb"));
    EXPECT_TRUE(logged("bad.csb")) << c.name;
    EXPECT_TRUE(logged(c.place)) << c.name;
}

// The places show how faults are addressed. Nodes are named by their path, as in root/r/p/n for a
// position with one number instead of two. Timeline parts are named by index: frame 2 after frame
// 5 is reported at keys[1], the key that breaks the order. The animation case ends at frame 30 in
// a timeline of 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedLayoutTest,
    ::testing::Values(
        BadLayout{"empty", "", "empty or missing"},
        BadLayout{"truncated", R"({"version":1,"root":{"kind":"Node","chi)", "offset "},
        BadLayout{"not an object", "[1,2]", "offset 0"},
        BadLayout{"no root", R"({"version":1})", "no \"root\""},
        BadLayout{"wrong version", R"({"version":7,"root":{}})", "unsupported version"},
        BadLayout{"unknown kind", R"({"version":1,"root":{"kind":"Node","name":"r","children":[
            {"kind":"Gizmo","name":"g"}]}})",
                  "unknown node kind"},
        BadLayout{"bad field deep", R"({"version":1,"root":{"kind":"Node","name":"r","children":[
            {"kind":"Panel","name":"p","children":[{"kind":"Node","name":"n","position":[1]}]}]}})",
                  "root/r/p/n"},
        BadLayout{"button without picture", R"({"version":1,"root":{"kind":"Button","name":"b"}})", "normal"},
        BadLayout{"range past the end", R"({"version":1,"root":{"kind":"Node"},"timeline":{"duration":10,
            "animations":[{"name":"get","start":0,"end":30}]}})",
                  "timeline/animations[0]"},
        BadLayout{"keys out of order", R"({"version":1,"root":{"kind":"Node"},"timeline":{"duration":10,
            "tracks":[{"node":"","property":"scale","keys":[{"frame":5,"value":[1,1]},{"frame":2,"value":[1,1]}]}]}})",
                  "tracks[0]/keys[1]"}),
    [](const ::testing::TestParamInfo<BadLayout>& p) {
        std::string n = p.param.name;
        // gtest accepts only letters, digits and underscores in these names, so "bad field deep"
        // becomes "bad_field_deep". The cast is needed because isalnum is undefined for negative
        // char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(LayoutLoaderTest, MissingFileLogsAndBuildsNothing) {
    EXPECT_EQ(nullptr, eng::LayoutLoader::createNode("nowhere.csb"));
    EXPECT_TRUE(logged("nowhere.csb"));
}

}  // namespace
