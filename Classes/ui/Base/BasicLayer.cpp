/*
 * Builds a screen from a layout file and gives its buttons common click, touch and press
 * behaviour. init measures the window, and the first onEnter runs initData, initView and
 * initListeners. bindCsb and initWithCsb load a layout and pass its root to analysisNode, which
 * fills nodeMap_ and attaches the button listeners. Clicks then reach onBtnClicked through
 * onBtnPerClicked, while onBtnTouch disables the other buttons until the finger lifts. btnTouching
 * is shared by all layers, and heldButtons_ remembers which buttons a release must leave alone.
 */
#include "ui/Base/BasicLayer.h"

#include "board/TouchBoard.h"
#include "engine/Director.h"
#include "engine/InputListener.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Widget.h"
#include "game/GameLayerData.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/widgets/Audio.h"

bool BasicLayer::btnTouching = false;

namespace {

void playEffect(const char* path) {
    Audio::getInstance()->playEffect(path);
}

// True while the tray is dragging a piece: buttons then ignore clicks.
bool trayDragging() {
    // Without a tray there is nothing to drag, so clicks go through.
    TouchBoard* tray = GameLayerData::getIntance()->getTouchBoard();
    return tray && tray->getTouching();
}

}  // namespace

BasicLayer* BasicLayer::create() {
    return eng::makeAutoreleased<BasicLayer>();
}

BasicLayer::~BasicLayer() {
    // The listener's functions capture this, so it must leave the dispatcher before the layer is
    // gone. The release matches the retain in setKeyboardEnabled.
    if (keyListener_) {
        eng::Director::getInstance()->getInputDispatcher().removeKeyListener(keyListener_);
        keyListener_->release();
    }
}

bool BasicLayer::init() {
    if (!eng::Layer::init())
        return false;
    eng::Director* d = eng::Director::getInstance();
    winSize_ = d->getWinSize();
    halfWinSize_ = eng::Size(winSize_.width / 2.f, winSize_.height / 2.f);
    winWidth_ = winSize_.width;
    winHeight_ = winSize_.height;
    // The larger ratio wins, so art made for 768 x 1280 covers the window in both directions. A
    // 1080 x 2340 window gives max(1.406, 1.828) = 1.828.
    scaleFactor_ = std::max(winWidth_ / 768.f, winHeight_ / 1280.f);
    backgroundLayer_ = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), winWidth_, winHeight_);
    if (backgroundLayer_)
        addChild(backgroundLayer_, -1);
    return true;
}

void BasicLayer::onEnter() {
    // The build hooks may remove this layer from its parent; the reference keeps it alive to the
    // end of the method.
    eng::RefPtr<BasicLayer> keep(this);
    // Built on the first entry only: a layer moved to another parent keeps what it has.
    if (!built_) {
        // Set before the hooks run, so entering again from inside one of them does not build the
        // screen twice.
        built_ = true;
        initData();
        initView();
        initListeners();
    }
    eng::Layer::onEnter();
    // A keyboard wish expressed before entry, or left from an earlier entry, is applied again
    // here.
    if (keyboardEnabled_)
        setKeyboardEnabled(true);
}

void BasicLayer::onExit() {
    eng::Layer::onExit();
}

void BasicLayer::setKeyboardEnabled(bool on) {
    keyboardEnabled_ = on;
    auto& input = eng::Director::getInstance()->getInputDispatcher();
    // An existing listener is removed first even when switching on, so repeated calls never
    // register it twice. It is kept for reuse after switching off.
    if (keyListener_) {
        input.removeKeyListener(keyListener_);
        if (!on)
            return;
    }
    if (!on)
        return;
    if (!keyListener_) {
        keyListener_ = eng::KeyListener::create();
        keyListener_->retain();
        keyListener_->onKeyPressed = [this](eng::KeyCode code, eng::InputEvent*) { onKeyPressed(code); };
        keyListener_->onKeyReleased = [this](eng::KeyCode code, eng::InputEvent*) { onKeyReleased(code); };
    }
    input.addKeyListener(keyListener_, this);
}

void BasicLayer::onKeyPressed(eng::KeyCode code) {
    // A held Back key can repeat its press event; backKeyDown_ lets one press through until the
    // release arrives.
    if (code != eng::KeyCode::Back || backKeyDown_)
        return;
    backKeyDown_ = true;
    eng::RefPtr<BasicLayer> keep(this);
    onkeyBack();
}

void BasicLayer::onKeyReleased(eng::KeyCode code) {
    if (code == eng::KeyCode::Back)
        backKeyDown_ = false;
}

void BasicLayer::onOutAnimalFinish() {
    eng::logTrace("BasicLayer::onOutAnimalFinish:%s", getName().c_str());
}

std::string BasicLayer::csbPathForRatio(const std::string& path, float ratio, bool tallVariants) {
    const std::string ext = ".csb";
    std::string base = path;
    if (base.size() >= ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0) {
        base.erase(base.size() - ext.size());
    }
    // With tall variants, a ratio of exactly 2 picks "Full" and anything above picks "Max": for
    // "Home.csb", 1600/800 gives "HomeFull.csb" and 1800/800 = 2.25 gives "HomeMax.csb". Without
    // them, both give "HomeFull.csb". Below 2 the path comes back unchanged, with or without its
    // extension.
    if (tallVariants) {
        if (ratio == 2.f)
            return base + "Full.csb";
        if (ratio > 2.f)
            return base + "Max.csb";
        return path;
    }
    return ratio >= 2.f ? base + "Full.csb" : path;
}

bool BasicLayer::bindCsb(const std::string& path, bool tallVariants) {
    // Needs the sizes set by init. A zero width counts as ratio 0, which selects the plain layout
    // instead of dividing by zero.
    float ratio = winWidth_ > 0.f ? winHeight_ / winWidth_ : 0.f;
    std::string file = csbPathForRatio(path, ratio, tallVariants);
    const std::vector<unsigned char>& bytes = ResourceHandler::getInstance()->getData(file);
    eng::RefPtr<eng::Timeline> data;
    eng::Node* root = eng::LayoutLoader::createNodeWithTimeline(bytes, file, data);
    if (!root) {
        eng::logWarning("BasicLayer::bindCsb: no layout root from %s; the screen stays empty", file.c_str());
        return false;
    }
    root->setPosition(halfWinSize_.width, halfWinSize_.height);
    addChild(root);
    rootNode_ = root;
    // A layout without animation data is still a success; it just gets no player, and setTimeline
    // is not called.
    if (data) {
        eng::TimelinePlayer* player = eng::TimelinePlayer::create(data.get());
        root->runAction(player);
        setTimeline(player);
    }
    analysisNode(root, "");
    return true;
}

bool BasicLayer::initWithCsb(const std::string& path) {
    const std::vector<unsigned char>& bytes = ResourceHandler::getInstance()->getData(path);
    eng::Node* root = eng::LayoutLoader::createNodeFromData(bytes, path);
    if (!root) {
        eng::logWarning("BasicLayer::initWithCsb: no layout root from %s; the screen stays empty",
                        path.c_str());
        return false;
    }
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // The root takes the visible size before doLayout, because the children are arranged from
    // their parent's size. Unlike bindCsb, this stretches the layout to the screen, picks no tall
    // variant and plays no timeline.
    root->setContentSize(visible);
    eng::ui::doLayout(root);
    root->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    root->setPosition(visible.width / 2.f, visible.height / 2.f);
    addChild(root);
    rootNode_ = root;
    analysisNode(root, "");
    return true;
}

// Keys are slash-joined names below the root, whose own name is left out, such as "panel/ok". An
// unnamed child gets no entry but still adds its slash: "ok" inside an unnamed node under "panel"
// is found as "panel//ok". Of siblings with the same name, the last one keeps the key.
void BasicLayer::collectNodes(eng::Node* node, const std::string& prefix) {
    for (eng::Node* child : node->getChildren()) {
        std::string key = prefix + child->getName();
        if (!child->getName().empty())
            nodeMap_[key] = child;
        if (child->getChildrenCount() > 0)
            collectNodes(child, key + "/");
    }
}

void BasicLayer::analysisNode(eng::Node* root, const std::string& prefix) {
    // Each analysis starts afresh, so paths from an earlier root no longer resolve.
    nodeMap_.clear();
    if (!root)
        return;
    collectNodes(root, prefix);
    bool held = trayDragging() || btnTouching;
    for (auto& [key, node] : nodeMap_) {
        auto* w = dynamic_cast<eng::ui::Widget*>(node);
        // The description check is what makes the static_cast to Button below valid.
        if (!w || w->getDescription() != "Button")
            continue;
        auto* button = static_cast<eng::ui::Button*>(w);
        button->addClickEventListener([this](eng::Ref* sender) { onBtnPerClicked(sender); });
        button->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::TouchEventType type) { onBtnTouch(sender, type); });
        // When the pressed and normal pictures are the same, the button has no pressed look of its
        // own, so shrinking is switched on to show the press.
        setPressedEffect(button, button->getPressedPicture() == button->getNormalPicture());
        // A button found during a touch or tray drag was not disabled by it. Listing it as held
        // makes the next re-enabling pass leave its state alone.
        if (held && !isButtonHeld(button))
            heldButtons_.push_back(button);
    }
}

eng::Node* BasicLayer::getNodeByPath(const std::string& path) const {
    auto it = nodeMap_.find(path);
    return it == nodeMap_.end() ? nullptr : it->second;
}

void BasicLayer::onBtnPerClicked(eng::Ref* sender) {
    // Clicks are dropped while the screen is closing, so a second tap cannot run an action again
    // during that time.
    if (trayDragging() || getClosing())
        return;
    eng::RefPtr<BasicLayer> keep(this);  // a click may close this screen
    onBtnClicked(sender);
    playEffect("audio/click.mp3");
}

void BasicLayer::onBtnTouch(eng::Ref* sender, eng::ui::TouchEventType type) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    switch (type) {
        case eng::ui::TouchEventType::Began:
            btnTouching = true;
            // The touched button is passed as the exception: it has to stay enabled to receive the
            // end of its own touch.
            setBtnsEnable(false, button);
            break;
        case eng::ui::TouchEventType::Ended:
        case eng::ui::TouchEventType::Canceled:
            btnTouching = false;
            setBtnsEnable(true, button);
            break;
        case eng::ui::TouchEventType::Moved:
            break;
    }
}

bool BasicLayer::isButtonHeld(const eng::ui::Button* b) const {
    for (const auto* h : heldButtons_)
        if (h == b)
            return true;
    return false;
}

void BasicLayer::setBtnsEnable(bool enable, eng::ui::Button* except) {
    std::vector<eng::ui::Button*> buttons;
    for (auto& [key, node] : nodeMap_) {
        auto* w = dynamic_cast<eng::ui::Widget*>(node);
        if (w && w->getDescription() == "Button")
            buttons.push_back(static_cast<eng::ui::Button*>(w));
    }
    // Buttons already disabled are noted before anything changes, so the release does not enable
    // them by mistake. If A is touched while C is disabled, the list is C and A, and only B is
    // switched off and later on again.
    if (!enable) {
        heldButtons_.clear();
        for (auto* b : buttons)
            if (!b->isEnabled())
                heldButtons_.push_back(b);
        if (except)
            heldButtons_.push_back(except);
    }
    for (auto* b : buttons) {
        if (isButtonHeld(b))
            continue;
        b->setEnabled(enable);
        // Bright is set in both directions, so buttons blocked only for the length of a touch do
        // not look disabled.
        b->setBright(true);
    }
    // The list belongs to one touch; kept longer, it would block buttons the screen has enabled
    // since.
    if (enable)
        heldButtons_.clear();
}

void BasicLayer::setPressedEffect(eng::ui::Button* button, bool scale) {
    if (!button)
        return;
    eng::Node* sign = button->getChildByName("sign");
    if (!sign)
        return;
    // The press state lives with the listener; the listener dies with the sign node.
    struct Press {
        float scaleX = 1.f, scaleY = 1.f;
        bool down = false;
    };
    auto press = std::make_shared<Press>();
    // A second analysis replaces the look instead of stacking another listener on the sign.
    eng::Director::getInstance()->getInputDispatcher().removeListenersForNode(sign);
    eng::TouchListener* listener = eng::TouchListener::create();
    // The touch must also reach the button itself, which has its own click handling.
    listener->setSwallowTouches(false);
    auto pressLook = [this, button, scale, press](bool on) {
        if (on) {
            // The size is worked out from the scale saved at touch start, not the current one. A
            // button at 1.2 goes to 1.14 and stays there however often the finger moves, instead
            // of shrinking further each time.
            if (scale)
                button->setScale(press->scaleX * 0.95f, press->scaleY * 0.95f);
            changeSignRes(button, 1);
        } else {
            button->setScale(press->scaleX, press->scaleY);
            changeSignRes(button, 0);
        }
    };
    listener->onTouchBegan = [this, button, press, pressLook](eng::Touch* touch, eng::InputEvent*) {
        if (getClosing() || !button->isEnabled())
            return false;
        if (!button->hitTest(touch->getLocation()))
            return false;
        press->scaleX = button->getScaleX();
        press->scaleY = button->getScaleY();
        press->down = true;
        pressLook(true);
        // A running action, such as a pulse, would overwrite the pressed scale, so the button's
        // actions stop until the release.
        eng::Director::getInstance()->getActionManager().pauseTarget(button);
        return true;
    };
    listener->onTouchMoved = [button, press, pressLook](eng::Touch* touch, eng::InputEvent*) {
        // Sliding off the button restores the normal look and sliding back presses it again,
        // within the same touch.
        if (press->down)
            pressLook(button->hitTest(touch->getLocation()));
    };
    auto release = [button, press, pressLook](eng::Touch*, eng::InputEvent*) {
        if (!press->down)
            return;
        press->down = false;
        // The saved scale is put back before the actions resume, so they carry on from the size
        // they were paused at.
        pressLook(false);
        eng::Director::getInstance()->getActionManager().resumeTarget(button);
    };
    listener->onTouchEnded = release;
    listener->onTouchCancelled = release;
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(listener, sign);
}

void BasicLayer::changeSignRes(eng::ui::Button* button, int index, bool) {
    if (!button)
        return;
    auto it = signPictures_.find(button->getTag());
    // Pictures are looked up by the button's tag, 0 for normal and 1 for pressed. With no list, or
    // a list of one picture, the pressed index finds nothing and the sign keeps its frame.
    if (it == signPictures_.end() || index < 0 || static_cast<size_t>(index) >= it->second.size())
        return;
    if (auto* sign = dynamic_cast<eng::Sprite*>(button->getChildByName("sign")))
        sign->setSpriteFrame(it->second[index]);
}

void BasicLayer::showDialog(const std::string& name, void* params) {
    DialogMgr::getInstance()->show(name, params);
}

void BasicLayer::addObserver(const std::string& name, std::function<void(eng::Ref*)> handler) {
    eng::Director::getInstance()->getEventBus().addObserver(this, name, std::move(handler));
}

void BasicLayer::postNotification(const std::string& name, eng::Ref* object) {
    eng::Director::getInstance()->getEventBus().post(name, object);
}

// Turns fractions into a point: 0.5 and 0.25 of a 768 x 1280 size give (384, 320).
eng::Vec2 BasicLayer::perVec2(float fx, float fy, const eng::Size& s) const {
    return eng::Vec2(s.width * fx, s.height * fy);
}

// Returns null when the frame cannot be made, so callers must check, as BasicDialog::initView
// does. The same inset is used on all four sides, which keeps the borders unstretched.
eng::Node* BasicLayer::createSlicedFrame(const std::string& frame, float inset, const eng::Size& size) {
    eng::NineSliceSprite* slice = eng::NineSliceSprite::createWithSpriteFrameName(frame);
    if (!slice)
        return nullptr;
    slice->setInsets(inset, inset, inset, inset);
    slice->setPreferredSize(size);
    return slice;
}

// A null node means the centre of the window. For a node, the result is in its own coordinates,
// fit for placing a child.
eng::Vec2 perVecCenter(eng::Node* node) {
    eng::Size s = node ? node->getContentSize() : eng::Director::getInstance()->getWinSize();
    return eng::Vec2(s.width / 2.f, s.height / 2.f);
}
