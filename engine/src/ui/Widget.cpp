#include "engine/ui/Widget.h"

#include "engine/Director.h"
#include "engine/InputListener.h"
#include "engine/Touch.h"

namespace eng::ui {

Widget* Widget::create() {
    return makeAutoreleased<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() {
    if (listener_) {
        Director::getInstance()->getInputDispatcher().removeTouchListener(listener_);
        listener_->release();
    }
}

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void Widget::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (on && isRunning())
        registerListener();
    if (listener_)
        listener_->setEnabled(on);
}

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_)
        listener_->setSwallowTouches(on);
}

void Widget::setEnabled(bool on) {
    enabled_ = on;
    if (!on && highlighted_) {
        highlighted_ = false;
        onPressStateChanged();
    } else {
        onPressStateChanged();
    }
}

void Widget::setBright(bool on) {
    bright_ = on;
    onPressStateChanged();
}

bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    return p.x >= 0.f && p.y >= 0.f && p.x <= s.width && p.y <= s.height;
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_)
        registerListener();
}

void Widget::cleanup() {
    Node::cleanup();  // drops this node's listeners from the dispatcher
    listenerRegistered_ = false;
    highlighted_ = false;
}

void Widget::registerListener() {
    if (listenerRegistered_)
        return;
    if (!listener_) {
        listener_ = TouchListener::create();
        listener_->retain();
        listener_->onTouchBegan = [this](Touch* t, InputEvent*) { return onTouchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t, InputEvent*) { onTouchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t, InputEvent*) { onTouchEnded(t); };
        listener_->onTouchCancelled = [this](Touch* t, InputEvent*) { onTouchCancelled(t); };
    }
    listener_->setSwallowTouches(swallow_);
    listener_->setEnabled(touchEnabled_);
    Director::getInstance()->getInputDispatcher().addTouchListener(listener_, this);
    listenerRegistered_ = true;
}

void Widget::fireTouch(TouchEventType type) {
    if (!touch_)
        return;
    RefPtr<Widget> keep(this);  // the handler may remove this widget
    TouchCallback cb = touch_;
    cb(this, type);
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!touchEnabled_ || !enabled_ || !isAncestorsVisible() || !hitTest(touch->getLocation()))
        return false;
    highlighted_ = true;
    onPressStateChanged();
    fireTouch(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    bool inside = hitTest(touch->getLocation());
    if (inside != highlighted_) {
        highlighted_ = inside;
        onPressStateChanged();
    }
    fireTouch(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    bool inside = highlighted_ && hitTest(touch->getLocation());
    highlighted_ = false;
    onPressStateChanged();
    fireTouch(TouchEventType::Ended);
    if (inside && click_ && enabled_) {
        ClickCallback cb = click_;
        cb(this);
    }
}

void Widget::onTouchCancelled(Touch*) {
    highlighted_ = false;
    onPressStateChanged();
    fireTouch(TouchEventType::Canceled);
}

void Widget::setPositionPercent(const Vec2& percent) {
    positionPercent_ = percent;
    usePositionPercent_ = true;
    updateLayoutFromParent();
}

void Widget::setSizePercent(const Vec2& percent) {
    sizePercent_ = percent;
    useSizePercent_ = true;
    updateLayoutFromParent();
}

void Widget::updateLayoutFromParent() {
    Node* parent = getParent();
    if (!parent)
        return;
    const Size& ps = parent->getContentSize();
    if (useSizePercent_)
        setContentSize(Size(ps.width * sizePercent_.x, ps.height * sizePercent_.y));
    if (usePositionPercent_)
        setPosition(ps.width * positionPercent_.x, ps.height * positionPercent_.y);
}

void Widget::copyProperties(const Widget* from) {
    setName(from->getName());
    setTag(from->getTag());
    setLocalZOrder(from->getLocalZOrder());
    setAnchorPoint(from->getAnchorPoint());
    setContentSize(from->getContentSize());
    setPosition(from->getPosition());
    setScale(from->getScaleX(), from->getScaleY());
    setRotation(from->getRotation());
    setVisible(from->isVisible());
    setOpacity(from->getOpacity());
    setColor(from->getColor());
    setCascadeOpacityEnabled(from->isCascadeOpacityEnabled());
    setCascadeColorEnabled(from->isCascadeColorEnabled());
    touchEnabled_ = from->touchEnabled_;
    enabled_ = from->enabled_;
    bright_ = from->bright_;
    swallow_ = from->swallow_;
    positionPercent_ = from->positionPercent_;
    sizePercent_ = from->sizePercent_;
    usePositionPercent_ = from->usePositionPercent_;
    useSizePercent_ = from->useSizePercent_;
}

namespace {
Node* cloneNode(const Node* from) {
    if (auto* w = dynamic_cast<const Widget*>(from))
        return w->clone();
    // Plain nodes of a layout: keep their place and look; drawing nodes are the render module's
    // and are not cloned here.
    Node* n = Node::create();
    n->setName(from->getName());
    n->setTag(from->getTag());
    n->setLocalZOrder(from->getLocalZOrder());
    n->setAnchorPoint(from->getAnchorPoint());
    n->setContentSize(from->getContentSize());
    n->setPosition(from->getPosition());
    n->setScale(from->getScaleX(), from->getScaleY());
    n->setRotation(from->getRotation());
    n->setVisible(from->isVisible());
    n->setOpacity(from->getOpacity());
    n->setColor(from->getColor());
    for (Node* c : from->getChildren()) n->addChild(cloneNode(c), c->getLocalZOrder());
    return n;
}
}  // namespace

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy)
        return nullptr;
    copy->copyProperties(this);
    copy->copySpecialProperties(this);
    for (Node* c : getChildren()) copy->addChild(cloneNode(c), c->getLocalZOrder());
    return copy;
}

Widget* findWidgetByName(Node* root, const std::string& name) {
    if (!root)
        return nullptr;
    for (Node* c : root->getChildren()) {
        if (c->getName() == name)
            if (auto* w = dynamic_cast<Widget*>(c))
                return w;
        if (Widget* w = findWidgetByName(c, name))
            return w;
    }
    return nullptr;
}

void doLayout(Node* root) {
    if (!root)
        return;
    for (Node* c : root->getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(c))
            w->updateLayoutFromParent();
        doLayout(c);
    }
}

Node* detachFromParent(Node* node) {
    if (!node)
        return nullptr;
    node->retain();
    node->removeFromParentAndCleanup(false);
    node->autorelease();
    return node;
}

}  // namespace eng::ui
