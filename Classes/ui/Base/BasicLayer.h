#pragma once
// Base of every screen: a full-screen layer that loads its look from a layout file, finds its
// nodes by path name, wires its buttons (click sound, held-button lock, pressed look) and turns
// the back key into one onkeyBack() per press.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/InputListener.h"
#include "engine/Layer.h"
#include "engine/TimelinePlayer.h"
#include "engine/ui/Button.h"

namespace eng {
class LayerColor;
class KeyListener;
}  // namespace eng

class BasicLayer : public eng::Layer {
public:
    static BasicLayer* create();
    bool init() override;
    // The first entry builds the layer: initData(), initView(), initListeners(), in that order.
    void onEnter() override;
    void onExit() override;

    virtual void onKeyPressed(eng::KeyCode code);
    virtual void onKeyReleased(eng::KeyCode code);
    virtual void initData() {}
    virtual void initView() {}
    virtual void initListeners() {}
    virtual void onBtnClicked(eng::Ref* sender) {}
    virtual void onGetAnimalFinish() {}
    virtual void onOutAnimalFinish();
    virtual eng::TimelinePlayer* getTimeline() const { return timeline_.get(); }
    virtual void setTimeline(eng::TimelinePlayer* timeline) { timeline_ = timeline; }
    virtual bool getClosing() const { return closing_; }
    virtual void setClosing(bool closing) { closing_ = closing; }
    virtual void onkeyBack() {}

    // Loads a layout with its timeline (the "Full"/"Max" variant for tall windows), centres it and
    // runs the timeline on it. False, with a log line, when the file gives no root.
    bool bindCsb(const std::string& path, bool tallVariants = false);
    // The path bindCsb loads for a window of ratio height / width.
    static std::string csbPathForRatio(const std::string& path, float ratio, bool tallVariants);
    // Loads a layout without timeline, sized to the visible area.
    bool initWithCsb(const std::string& path);
    // Rebuilds the node map below `root` and wires every button in it.
    void analysisNode(eng::Node* root, const std::string& prefix);

    void onBtnPerClicked(eng::Ref* sender);
    void onBtnTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void setBtnsEnable(bool enable, eng::ui::Button* except);
    void setPressedEffect(eng::ui::Button* button, bool scale);
    void changeSignRes(eng::ui::Button* button, int index, bool unused = false);

    void showDialog(const std::string& name, void* params = nullptr);
    void addObserver(const std::string& name, std::function<void(eng::Ref*)> handler);
    void postNotification(const std::string& name, eng::Ref* object = nullptr);
    eng::Vec2 perVec2(float fx, float fy, const eng::Size& s) const;

    // Keys reach onKeyPressed/onKeyReleased only while this is on.
    void setKeyboardEnabled(bool on);

    // The node of the loaded layout at a path ("_root/num_curpage"), or null.
    eng::Node* getNodeByPath(const std::string& path) const;
    const std::unordered_map<std::string, eng::Node*>& getNodeMap() const { return nodeMap_; }
    eng::Node* getRootNode() const { return rootNode_; }
    const std::vector<eng::ui::Button*>& getHeldButtons() const { return heldButtons_; }
    std::unordered_map<int, std::vector<std::string>>& getSignPictures() { return signPictures_; }
    float getScaleFactor() const { return scaleFactor_; }
    eng::LayerColor* getBackgroundLayer() const { return backgroundLayer_; }

    // A sheet frame stretched to `size`, keeping `inset` pixels of its border unstretched.
    static eng::Node* createSlicedFrame(const std::string& frame, float inset, const eng::Size& size);

    // True while any button of any screen is held down.
    static bool btnTouching;

    BasicLayer() = default;

protected:
    ~BasicLayer() override;

    eng::RefPtr<eng::TimelinePlayer> timeline_;
    bool closing_ = false;
    eng::Size winSize_;
    eng::Size halfWinSize_;
    float winWidth_ = 0.f, winHeight_ = 0.f;
    float scaleFactor_ = 1.f;
    eng::LayerColor* backgroundLayer_ = nullptr;
    bool backKeyDown_ = false;
    std::unordered_map<std::string, eng::Node*> nodeMap_;
    eng::Node* rootNode_ = nullptr;
    std::unordered_map<int, std::vector<std::string>> signPictures_;
    std::vector<eng::ui::Button*> heldButtons_;

private:
    void collectNodes(eng::Node* node, const std::string& prefix);
    bool isButtonHeld(const eng::ui::Button* b) const;
    eng::KeyListener* keyListener_ = nullptr;  // retained
    bool keyboardEnabled_ = false;
    bool built_ = false;  // initData/initView/initListeners ran
};

// The centre of the node's content size, or of the window when the node is null.
eng::Vec2 perVecCenter(eng::Node* node);
