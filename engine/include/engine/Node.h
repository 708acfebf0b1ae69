#pragma once
// The scene-tree node: children, transform, colour, lifecycle, actions and schedules.
//
// Children are kept in draw order: by local draw order (z), then by the order they were added.
// A parent retains its children. Removing a node with cleanup stops its actions and schedules and
// unregisters its touch, key and named-event listeners, so nothing calls into a node that left the
// tree. Adding or removing children while the tree is being visited or dispatched is safe: visits
// walk a retained snapshot.

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace eng {

class Action;
class Scene;
class RenderQueue;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init() { return true; }

    // ---- tree -------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Removes `child`; with cleanup its actions, schedules and listeners are stopped as well.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Slash-separated path of child names below this node, e.g. "panel/btn_ok".
    Node* getChildByPath(const std::string& path) const;
    // First node of the whole subtree (depth first, this node excluded) with the name.
    Node* findDescendant(const std::string& name) const;
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserObject(Ref* obj);
    Ref* getUserObject() const { return userObject_; }

    // ---- transform ----------------------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Anchor in unit coordinates of the content size; (0.5, 0.5) is the centre.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise, as on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Layers and scenes place children relative to their corner, whatever their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Content rectangle in the parent's coordinates.
    Rect getBoundingBox() const;

    // ---- look ---------------------------------------------------------------------------------
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    // With cascading on, children multiply their own opacity/colour by this node's displayed one.
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ---- lifecycle ------------------------------------------------------------------------------
    // Called when the node (or an ancestor) joins a running scene, and when it leaves.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and schedules and drops listeners of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- actions ------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    // Pauses actions, schedules and listeners of this node only.
    void pause();
    void resume();

    // ---- schedules ----------------------------------------------------------------------------
    // Every frame.
    void schedule(std::function<void(float)> fn, const std::string& key);
    // Every `interval` seconds, `times` times in all (0 = forever), first after `delay`.
    void schedule(std::function<void(float)> fn, float interval, unsigned times, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls the virtual update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // ---- drawing --------------------------------------------------------------------------------
    // Walks the subtree in draw order: children below zero, this node, the rest. `parentToWorld`
    // is the accumulated transform of the parent.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld);
    // Adds this node's own quads; a plain node draws nothing.
    virtual void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {}

    // Sorted children snapshot order is kept lazily; this forces it (used by dispatch).
    void sortChildrenIfNeeded();
    // Order of arrival among siblings; ties in z are broken by it.
    unsigned getOrderOfArrival() const { return orderOfArrival_; }

    Node();

protected:
    ~Node() override;

    // Called after this node's transform or size changed; drawing nodes refresh cached quads.
    virtual void onTransformChanged() {}

private:
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenDirty_ = false;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    int tag_ = -1;
    std::string name_;
    Ref* userObject_ = nullptr;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchor_ = false;

    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    bool running_ = false;
};

}  // namespace eng
