/*
 * Turns a JSON layout into a tree of live nodes in two stages: the document is first read into
 * NodeDesc records, then build walks those records and creates the nodes. readFile is the shared
 * front half of the public entry points; a caller passes null for an output it does not want, and
 * that part is read into a scratch object and still checked. One json::Reader runs through the
 * node and timeline readers, and its failed() state decides whether the build stage is reached. A
 * LayoutReport gathers node counts, picture names and unresolved timeline paths on the way, and
 * those last do not make a load fail.
 */
#include "engine/LayoutLoader.h"

#include <set>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "layout/JsonRead.h"

namespace eng {

namespace {

// The root is read at depth 0 and each level of children adds one, so depth 64 is accepted and 65
// is refused. This bounds the recursion of readNode, and through it that of build and
// collectPaths, which walk the same tree.
constexpr int kMaxDepth = 64;

// The settings of one node as the file gives them; read fully before anything is built, so a
// fault anywhere in the file builds nothing.
struct NodeDesc {
    std::string kind = "Node";
    std::string name;
    int tag = -1;
    int z = 0;
    float pos[2] = {0, 0}, anchor[2] = {0, 0}, size[2] = {0, 0}, scale[2] = {1, 1};
    float pctPos[2] = {0, 0}, pctSize[2] = {0, 0};
    // These flags record that the key was present, since a value of 0 looks the same as an absent
    // one. When a flag is false, build skips the matching setter and the node keeps what its class
    // gave it.
    bool hasAnchor = false, hasSize = false, hasPctPos = false, hasPctSize = false;
    float rotation = 0;
    bool visible = true;
    int opacity = 255;
    float color[3] = {255, 255, 255};
    bool hasColor = false;
    // pictures and text
    std::string frame, file, normal, pressed, disabled, text, font, fnt;
    // Applies only to normal, pressed and disabled. Pictures named in "frame" or "file" get their
    // source from which of the two is filled.
    bool fromFile = false;
    float fontSize = 24.f;
    float textColor[4] = {255, 255, 255, 255};
    float percent = 0.f;
    std::string direction = "left";
    float bgColor[4] = {0, 0, 0, 0};
    bool hasBg = false, clip = false, inertia = true;
    // Negative means no slicing was asked for; 0 is a real inset and is passed on.
    float slice = -1.f;
    bool enabled = true, touch = true, hasTouch = false;
    // A vector of the type still being defined, which the standard allows from C++17 on.
    std::vector<NodeDesc> children;
};

// Keep in step with makeNode: a name added only here would pass the check and then be built as a
// plain Node by the last return there.
const char* const kKinds[] = {"Node",       "Sprite", "Button",   "ImageView", "Text",
                              "TextBMFont", "Panel",  "PageView", "ListView",  "LoadingBar"};

bool knownKind(const std::string& k) {
    for (const char* n : kKinds)
        if (k == n)
            return true;
    return false;
}

// Faults are recorded in r, not thrown. A wrong shape or unknown kind returns at once, while a bad
// value lets the remaining fields be read and stops the node before its children. `place` is the
// parent's trail for messages: a root named "menu" with a child "ok" reports as "root/menu/ok".
void readNode(const rapidjson::Value& v, NodeDesc& d, json::Reader& r, const std::string& place, int depth,
              LayoutReport& rep) {
    if (!v.IsObject())
        return r.fail(place, "a node is not an object");
    if (depth > kMaxDepth)
        return r.fail(place, "nodes nest too deep");
    // Counted before the kind is checked, so the count of a failed layout can include the node at
    // fault.
    ++rep.nodeCount;
    r.text(v, "kind", d.kind, place);
    // The message uses the parent's place because this node's name has not been read yet.
    if (!knownKind(d.kind))
        return r.fail(place, "unknown node kind \"" + d.kind + "\"");
    r.text(v, "name", d.name, place);
    std::string here = place + "/" + (d.name.empty() ? "(unnamed)" : d.name);
    r.integer(v, "tag", d.tag, here);
    r.integer(v, "z", d.z, here);
    r.vec(v, "position", d.pos, 2, here);
    d.hasAnchor = r.has(v, "anchor");
    r.vec(v, "anchor", d.anchor, 2, here);
    d.hasSize = r.has(v, "size");
    r.vec(v, "size", d.size, 2, here);
    // Zero is allowed; only a negative width or height is a fault.
    if (d.hasSize && (d.size[0] < 0 || d.size[1] < 0))
        r.fail(here, "\"size\" is negative");
    r.vec(v, "scale", d.scale, 2, here);
    d.hasPctPos = r.has(v, "percentPosition");
    r.vec(v, "percentPosition", d.pctPos, 2, here);
    d.hasPctSize = r.has(v, "percentSize");
    r.vec(v, "percentSize", d.pctSize, 2, here);
    r.num(v, "rotation", d.rotation, here);
    r.boolean(v, "visible", d.visible, here);
    r.integer(v, "opacity", d.opacity, here);
    if (d.opacity < 0 || d.opacity > 255)
        r.fail(here, "\"opacity\" is outside 0..255");
    d.hasColor = r.has(v, "color");
    r.vec(v, "color", d.color, 3, here);
    r.text(v, "frame", d.frame, here);
    r.text(v, "file", d.file, here);
    r.text(v, "normal", d.normal, here);
    r.text(v, "pressed", d.pressed, here);
    r.text(v, "disabled", d.disabled, here);
    // Starts as "frame", so the button pictures are taken as frame names unless the file says
    // otherwise.
    std::string source = "frame";
    r.text(v, "source", source, here);
    if (source != "frame" && source != "file")
        r.fail(here, "\"source\" is neither frame nor file");
    d.fromFile = source == "file";
    r.text(v, "text", d.text, here);
    r.text(v, "font", d.font, here);
    r.text(v, "fnt", d.fnt, here);
    r.num(v, "fontSize", d.fontSize, here);
    // Runs whatever the kind is, so a Sprite with a fontSize of 0 is refused as well.
    if (d.fontSize <= 0.f || d.fontSize > 512.f)
        r.fail(here, "\"fontSize\" is out of range");
    r.vec(v, "textColor", d.textColor, 4, here);
    r.num(v, "percent", d.percent, here);
    r.text(v, "direction", d.direction, here);
    d.hasBg = r.has(v, "background");
    r.vec(v, "background", d.bgColor, 4, here);
    r.boolean(v, "clip", d.clip, here);
    r.num(v, "slice", d.slice, here);
    r.boolean(v, "inertia", d.inertia, here);
    r.boolean(v, "enabled", d.enabled, here);
    d.hasTouch = r.has(v, "touch");
    r.boolean(v, "touch", d.touch, here);

    if (d.kind == "Sprite" && d.frame.empty() && d.file.empty())
        r.fail(here, "a sprite needs a frame or a file");
    if (d.kind == "Button" && d.normal.empty())
        r.fail(here, "a button needs a normal picture");
    if (d.kind == "TextBMFont" && d.fnt.empty())
        r.fail(here, "bitmap-font text needs \"fnt\"");
    // Sorts picture names into the report's two lists. Names are not merged, so a picture used by
    // three nodes appears three times.
    auto note = [&](const std::string& pic, bool fromFile) {
        if (pic.empty())
            return;
        (fromFile ? rep.files : rep.frames).push_back(pic);
    };
    note(d.frame, false);
    note(d.file, true);
    for (const std::string* p : {&d.normal, &d.pressed, &d.disabled}) note(*p, d.fromFile);
    if (d.kind == "ImageView" || d.kind == "LoadingBar") {
        // These name their picture in "frame" or "file" like sprites.
    }
    note(d.fnt, true);
    // Children of a faulty node are not visited, so neither their faults nor their pictures are
    // added to the report.
    if (r.failed())
        return;

    if (r.has(v, "children")) {
        const auto& kids = v["children"];
        if (!kids.IsArray())
            return r.fail(here, "\"children\" is not an array");
        // Sized once before the loop, so the references handed to the recursive calls stay valid;
        // growing the vector inside the loop would move the elements.
        d.children.resize(kids.Size());
        for (rapidjson::SizeType i = 0; i < kids.Size() && !r.failed(); ++i) {
            readNode(kids[i], d.children[i], r, here, depth + 1, rep);
        }
    }
}

ui::PictureSource sourceOf(const NodeDesc& d) {
    return d.fromFile ? ui::PictureSource::File : ui::PictureSource::Frame;
}

// Clamps before the cast, because converting an out-of-range float to uint8_t is undefined in C++.
// The fraction is cut off: 127.9 gives 127, and 300 gives 255.
uint8_t byte(float v) {
    return static_cast<uint8_t>(v < 0.f ? 0.f : (v > 255.f ? 255.f : v));
}

// Chooses the class by kind and applies only the settings that need the concrete type; build
// applies the shared ones afterwards. A null from a create call is passed up to build.
Node* makeNode(const NodeDesc& d) {
    // A frame name wins when both are given. The name and its source use the same test, so a file
    // path is never passed as a frame name.
    const std::string& pic = d.frame.empty() ? d.file : d.frame;
    ui::PictureSource picSource = d.frame.empty() ? ui::PictureSource::File : ui::PictureSource::Frame;
    if (d.kind == "Sprite")
        return d.frame.empty() ? Sprite::create(d.file) : Sprite::createWithSpriteFrameName(d.frame);
    if (d.kind == "Button")
        return ui::Button::create(d.normal, d.pressed, d.disabled, sourceOf(d));
    if (d.kind == "ImageView") {
        ui::ImageView* img = ui::ImageView::create(pic, picSource);
        if (img && d.slice >= 0.f)
            img->setSliceInset(d.slice);
        return img;
    }
    if (d.kind == "Text") {
        ui::Text* t = ui::Text::create(d.text, d.font, d.fontSize);
        if (t)
            t->setTextColor(Color4B(byte(d.textColor[0]), byte(d.textColor[1]), byte(d.textColor[2]),
                                    byte(d.textColor[3])));
        return t;
    }
    if (d.kind == "TextBMFont")
        return ui::TextBMFont::create(d.text, d.fnt);
    if (d.kind == "LoadingBar") {
        ui::LoadingBar* bar = ui::LoadingBar::create(pic, d.percent, picSource);
        // Only "right" is acted on; other words leave the bar's own direction in place and are not
        // reported.
        if (bar && d.direction == "right")
            bar->setDirection(ui::LoadingBar::Direction::Right);
        return bar;
    }
    if (d.kind == "Panel" || d.kind == "PageView" || d.kind == "ListView") {
        // The three containers share background and clipping through this base pointer. Inertia is
        // set earlier, in the PageView and ListView branches, while the concrete type is still at
        // hand.
        ui::Panel* p = nullptr;
        if (d.kind == "Panel")
            p = ui::Panel::create();
        if (d.kind == "PageView") {
            ui::PageView* pv = ui::PageView::create();
            if (pv)
                pv->setInertiaScrollEnabled(d.inertia);
            p = pv;
        }
        if (d.kind == "ListView") {
            ui::ListView* lv = ui::ListView::create();
            if (lv)
                lv->setInertiaScrollEnabled(d.inertia);
            p = lv;
        }
        // The fourth component is passed separately as the opacity, so {0, 0, 0, 128} is black at
        // 128 of 255. Clipping below is set even when the file omits it.
        if (p && d.hasBg)
            p->setBackGroundColor(Color3B(byte(d.bgColor[0]), byte(d.bgColor[1]), byte(d.bgColor[2])),
                                  byte(d.bgColor[3]));
        if (p)
            p->setClippingEnabled(d.clip);
        return p;
    }
    return Node::create();
}

// Works from the top down: a node gets its own settings before its children are built, so a plain
// child can take percentages of its parent's size. `parent` is null for the root, and a plain root
// therefore ignores its percentages.
Node* build(const NodeDesc& d, const Node* parent) {
    Node* n = makeNode(d);
    if (!n)
        return nullptr;
    n->setName(d.name);
    n->setTag(d.tag);
    n->setLocalZOrder(d.z);
    if (d.hasAnchor)
        n->setAnchorPoint(Vec2(d.anchor[0], d.anchor[1]));
    if (d.hasSize)
        n->setContentSize(Size(d.size[0], d.size[1]));
    n->setPosition(d.pos[0], d.pos[1]);
    n->setScale(d.scale[0], d.scale[1]);
    n->setRotation(d.rotation);
    n->setVisible(d.visible);
    n->setOpacity(static_cast<uint8_t>(d.opacity));
    if (d.hasColor)
        n->setColor(Color3B(byte(d.color[0]), byte(d.color[1]), byte(d.color[2])));
    // Layout nodes fade and tint as a whole, as their timelines expect.
    n->setCascadeOpacityEnabled(true);
    n->setCascadeColorEnabled(true);
    if (auto* w = dynamic_cast<ui::Widget*>(n)) {
        w->setEnabled(d.enabled);
        // Without a "touch" key the widget keeps the touch setting of its class.
        if (d.hasTouch)
            w->setTouchEnabled(d.touch);
        if (d.hasPctSize)
            w->setSizePercent(Vec2(d.pctSize[0], d.pctSize[1]));
        if (d.hasPctPos)
            w->setPositionPercent(Vec2(d.pctPos[0], d.pctPos[1]));
    } else if (parent) {
        // Plain nodes resolve percentages once, here, after the absolute values, which they
        // replace. They are fractions: a parent 800 wide and a percentPosition of 0.5 give x =
        // 400.
        const Size& ps = parent->getContentSize();
        if (d.hasPctSize)
            n->setContentSize(Size(ps.width * d.pctSize[0], ps.height * d.pctSize[1]));
        if (d.hasPctPos)
            n->setPosition(ps.width * d.pctPos[0], ps.height * d.pctPos[1]);
    }
    auto* pageView = dynamic_cast<ui::PageView*>(n);
    for (const NodeDesc& c : d.children) {
        Node* child = build(c, n);
        // A child that cannot be built is dropped with its whole subtree while its siblings carry
        // on; only a failed root makes the load return null.
        if (!child)
            continue;
        auto* page = dynamic_cast<ui::Widget*>(child);
        // Only widgets can become pages; a plain node under a PageView is attached as an ordinary
        // child.
        if (pageView && page) {
            pageView->addPage(page);
        } else {
            n->addChild(child, c.z);
            // Has to follow addChild, as the widget has no parent to be laid out against before
            // that.
            if (auto* w = dynamic_cast<ui::Widget*>(child))
                w->updateLayoutFromParent();
        }
    }
    return n;
}

// Paths a player can find below the root: names joined by "/"; a nameless node ends the chain.
void collectPaths(const NodeDesc& d, const std::string& prefix, std::set<std::string>& out) {
    // The root's own name is left out: a root "menu" holding "ok", which holds "icon", gives "ok"
    // and "ok/icon". A nameless child hides its named descendants too. Siblings with equal names
    // fold into one entry.
    for (const NodeDesc& c : d.children) {
        if (c.name.empty())
            continue;
        std::string path = prefix.empty() ? c.name : prefix + "/" + c.name;
        out.insert(path);
        collectPaths(c, path, out);
    }
}

// Lists tracks and events whose node cannot be found. They go into the report only, so the layout
// still loads.
void checkTimelinePaths(const NodeDesc& root, const Timeline& t, LayoutReport& rep) {
    std::set<std::string> paths;
    collectPaths(root, "", paths);
    // The empty path stands for the root itself.
    paths.insert("");
    const auto& tracks = t.getTracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (!paths.count(tracks[i].nodePath))
            rep.unresolvedPaths.push_back("timeline/tracks[" + std::to_string(i) + "] \"" +
                                          tracks[i].nodePath + "\"");
    }
    const auto& events = t.getEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        if (!paths.count(events[i].nodePath))
            rep.unresolvedPaths.push_back("timeline/events[" + std::to_string(i) + "] \"" +
                                          events[i].nodePath + "\"");
    }
}

// Parses the whole file; `root` and `timeline` are filled when present.
bool readFile(const std::vector<unsigned char>& bytes, const std::string& path, NodeDesc* root,
              Timeline* timeline, LayoutReport& rep) {
    rapidjson::Document doc;
    std::string error;
    if (!json::parse(bytes, doc, error)) {
        rep.error = error;
        return false;
    }
    json::Reader r;
    int version = 0;
    r.integer(doc, "version", version, "");
    // Starting from 0 keeps an unread version from passing as 1. The failed() tests here and below
    // keep a later check from reporting over an earlier fault.
    if (!r.failed() && version != 1)
        r.fail("", "unsupported version " + std::to_string(version));
    if (!r.failed() && (!doc.HasMember("root") || !doc["root"].IsObject()))
        r.fail("", "no \"root\" node");
    // Without a `root` the tree is read all the same, since its checks and the timeline's paths
    // depend on it.
    NodeDesc scratch;
    if (!r.failed())
        readNode(doc["root"], root ? *root : scratch, r, "root", 0, rep);
    if (!r.failed() && doc.HasMember("timeline")) {
        // Set before the timeline is read, so it tells something useful only when the call
        // succeeds.
        rep.hasTimeline = true;
        RefPtr<Timeline> tmp(Timeline::create());
        Timeline& t = timeline ? *timeline : *tmp;
        json::readTimeline(doc["timeline"], t, r, "timeline");
        // Needs the finished tree, so it must stay after readNode.
        if (!r.failed())
            checkTimelinePaths(root ? *root : scratch, t, rep);
    }
    if (r.failed()) {
        rep.error = r.error();
        return false;
    }
    rep.ok = true;
    return true;
}

void logFault(const std::string& path, const std::string& error) {
    logWarning("LayoutLoader: %s is not a usable layout (%s); nothing is built", path.c_str(), error.c_str());
}

}  // namespace

Node* LayoutLoader::createNode(const std::string& path) {
    return createNodeFromData(FileUtils::get().getData(path), path);
}

Node* LayoutLoader::createNodeFromData(const std::vector<unsigned char>& bytes, const std::string& path) {
    NodeDesc root;
    LayoutReport rep;
    // The null timeline means it is read and then dropped; a fault in it still prevents the nodes
    // from being built.
    if (!readFile(bytes, path, &root, nullptr, rep)) {
        logFault(path, rep.error);
        return nullptr;
    }
    Node* n = build(root, nullptr);
    if (!n)
        logFault(path, "the root could not be built");
    return n;
}

Node* LayoutLoader::createNodeWithTimeline(const std::vector<unsigned char>& bytes, const std::string& path,
                                           RefPtr<Timeline>& timeline) {
    // Cleared first, so that after a failure, or with a layout that has no timeline, the caller
    // does not keep an older one.
    timeline.reset();
    NodeDesc root;
    LayoutReport rep;
    RefPtr<Timeline> t(Timeline::create());
    if (!readFile(bytes, path, &root, t.get(), rep)) {
        logFault(path, rep.error);
        return nullptr;
    }
    Node* n = build(root, nullptr);
    if (!n) {
        logFault(path, "the root could not be built");
        return nullptr;
    }
    // `t` exists in either case; it is handed over only if the file really had a timeline.
    if (rep.hasTimeline)
        timeline = t;
    return n;
}

Timeline* LayoutLoader::createTimeline(const std::string& path) {
    return createTimelineFromData(FileUtils::get().getData(path), path);
}

Timeline* LayoutLoader::createTimelineFromData(const std::vector<unsigned char>& bytes,
                                               const std::string& path) {
    LayoutReport rep;
    RefPtr<Timeline> timeline(Timeline::create());
    if (!readFile(bytes, path, nullptr, timeline.get(), rep)) {
        logFault(path, rep.error);
        return nullptr;
    }
    // Null has two meanings for the caller: an unusable layout, which was logged, or a valid one
    // without a timeline, which is silent.
    return rep.hasTimeline ? timeline.get() : nullptr;
}

LayoutReport LayoutLoader::check(const std::vector<unsigned char>& bytes, const std::string& path) {
    LayoutReport rep;
    // The return value is not needed, because rep.ok and rep.error carry the same answer. Nothing
    // is built or logged.
    readFile(bytes, path, nullptr, nullptr, rep);
    return rep;
}

}  // namespace eng
