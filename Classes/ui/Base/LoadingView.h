#pragma once
// The cover shown between two screens: it removes the old screen, unloads the asset lists of the
// other screens, loads the target's list (pictures in the background) while a row of dots animates,
// and then hands over to the scene manager.

#include <functional>
#include <map>

#include "app/SceneType.h"
#include "engine/InputListener.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "ui/Base/ResInfo.h"

class LoadingView : public eng::Layer {
public:
    using EnterCallback = std::function<void(eng::Ref* sender)>;

    static LoadingView* create();
    bool init() override;
    // While the cover is up it takes the back key: the screen under it is leaving, and a key that
    // reached it could open a dialog over the next screen or start another switch.
    void onEnter() override;
    void onExit() override;

    // Starts the dots: one more lights every 0.1 s, then all go dark and it starts again.
    void doLoadAnim();
    // Visible, asynchronous switch; `callback` runs 0.1 s after the last entry has loaded.
    void enter(eSceneType type, EnterCallback callback);
    // The same steps, invisible and synchronous; `callback` runs before this returns.
    void enterImmediately(eSceneType type, EnterCallback callback);

    eSceneType getSceneType() const { return sceneType_; }
    int getPointIndex() const { return pointIndex_; }
    bool isPointLit(int index) const {
        return index >= 0 && index < kPointCount && pointLit_[static_cast<size_t>(index)];
    }
    int getLoadIndex() const { return loadIndex_; }
    // The asset list of a screen type (empty for types without one).
    static const ResList& listFor(int type);
    // Shared dialog pictures, unloaded once per switch.
    static const ResList& sharedDialogPictures();
    // Types unloaded for a target, in order (empty for types without lists).
    static std::vector<int> unloadOrderFor(int type);

    static constexpr int kPointCount = 5;

private:
    void beginSwitch(eSceneType type, EnterCallback callback);
    void removeOtherLayers();
    void releaseResources();
    void unloadList(int type);
    void loadNext();
    void finish();
    void stepPoints();
    void setPointLit(int index, bool lit);

    eSceneType sceneType_ = SCENE_NONE;
    bool isDialogResUnloaded_ = false;
    EnterCallback enterCallback_;
    int loadIndex_ = -1;
    int pointIndex_ = 0;
    std::vector<bool> pointLit_ = std::vector<bool>(kPointCount, false);
    std::vector<eng::Sprite*> points_;  // owned through the child list
    eng::RefPtr<eng::SpriteFrame> pointLight_, pointGrey_;
    unsigned switchSerial_ = 0;  // stale async completions of an older switch are ignored
    eng::RefPtr<eng::KeyListener> backKeyGuard_;
};
