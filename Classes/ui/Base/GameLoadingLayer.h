#pragma once
// The short "Loading..." cover put over a game for 2 s before an interstitial: a dim mask, the
// "Load" picture with three dots lighting up one after the other, and a touch listener that
// swallows every touch, so nothing under it can be played while the ad is fetched.
//
// The caller adds it to the running scene first (the entry clears any callback) and then assigns
// the callback, which runs once 2 s after the entry. The cover removes nothing by itself; the
// callback decides whether it goes.

#include <functional>

#include "ui/Base/BasicLayer.h"

namespace eng {
class Sprite;
}

class GameLoadingLayer : public BasicLayer {
public:
    // The node name scripts and tests find the cover by.
    static constexpr const char* kName = "game_loading";
    static constexpr float kCoverSeconds = 2.f;

    static GameLoadingLayer* create();
    bool init() override;
    void initView() override;

    void setFinishCallback(std::function<void()> cb) { finishCallback = std::move(cb); }
    bool hasFinishCallback() const { return static_cast<bool>(finishCallback); }

    GameLoadingLayer() = default;

protected:
    ~GameLoadingLayer() override = default;

private:
    void onFinish();

    std::function<void()> finishCallback;
};
