#pragma once
// Base of the UI widgets (namespace eng::ui): touch handling with click and touch callbacks,
// enabled and bright states, percent layout inside the parent, and cloning.
//
// A touch-enabled widget claims a touch that begins inside it while it, and every ancestor, is
// visible and it is enabled. The touch callback hears began/moved/ended/cancelled; the click
// callback runs when a claimed touch ends inside the widget. A widget draws its pictures itself
// (they are not children), so a layout's children are only the nodes the file names.

#include <functional>
#include <string>

#include "engine/Node.h"

namespace eng {
class TouchListener;
class Touch;
}  // namespace eng

namespace eng::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };
enum class PictureSource { Frame, File };

class Widget : public Node {
public:
    using ClickCallback = std::function<void(Ref* sender)>;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;

    // What kind of widget this is ("Widget", "Button", "ImageView", ...).
    virtual std::string getDescription() const { return "Widget"; }

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget ignores touches; disabled buttons show their disabled picture.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Bright off draws the widget grey.
    virtual void setBright(bool on);
    bool isBright() const { return bright_; }
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool on);

    void addClickEventListener(ClickCallback cb) { click_ = std::move(cb); }
    void addTouchEventListener(TouchCallback cb) { touch_ = std::move(cb); }

    // Point in world coordinates inside the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    bool isAncestorsVisible() const;

    // Percent layout: with it on, position and/or size follow the parent's content size.
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent() const { return positionPercent_; }
    bool isPositionPercentEnabled() const { return usePositionPercent_; }
    void setSizePercent(const Vec2& percent);
    const Vec2& getSizePercent() const { return sizePercent_; }
    bool isSizePercentEnabled() const { return useSizePercent_; }
    // Re-applies percent values against the parent's size.
    void updateLayoutFromParent();

    // A deep copy: this widget's settings and every child (widgets cloned, plain nodes rebuilt
    // as plain nodes with their transform). Callbacks are not copied.
    Widget* clone() const;

    void onEnter() override;
    void cleanup() override;

    Widget();

protected:
    ~Widget() override;

    // Subclasses: a fresh widget of the same class, and copying their own settings onto it.
    virtual Widget* createCloneInstance() const { return Widget::create(); }
    virtual void copySpecialProperties(const Widget* from) {}
    void copyProperties(const Widget* from);

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // Pressed look changes; the default does nothing.
    virtual void onPressStateChanged() {}
    void fireTouch(TouchEventType type);

private:
    void registerListener();

    TouchListener* listener_ = nullptr;  // retained
    bool listenerRegistered_ = false;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    Vec2 positionPercent_;
    Vec2 sizePercent_;
    bool usePositionPercent_ = false;
    bool useSizePercent_ = false;
    ClickCallback click_;
    TouchCallback touch_;
};

// Finds a widget by name in a subtree (depth first), or null.
Widget* findWidgetByName(Node* root, const std::string& name);
// Applies percent layout to every widget below `root`, parents before children.
void doLayout(Node* root);
// Detaches a node from its parent without stopping it, and returns it autoreleased (so it can be
// added elsewhere this frame, e.g. a cell template taken out of a layout).
Node* detachFromParent(Node* node);

}  // namespace eng::ui
