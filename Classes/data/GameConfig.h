#pragma once
// Fits the 720x1280 design to the device screen: a design resolution that keeps the whole design
// visible and stretches one way to the screen's proportions, plus the scale that makes full-screen
// backgrounds cover the extra room.

#include "engine/Geometry.h"

class GameConfig {
public:
    static void setDesignDeviceSize(const eng::Size& size);
    static eng::Size getDesignDeviceSize();
    // Created on first call from the director's frame size; never changes afterwards.
    static GameConfig* getInstance();
    // Forgets the instance so the next getInstance() measures the frame again (tests only).
    static void destroyInstance();
    // Gives the director the design resolution with the show-all policy.
    static void adpativeScreen();

    virtual ~GameConfig() = default;
    virtual eng::Size getDesignResolutionSize() const { return designResolution_; }
    virtual void setDesignResolutionSize(const eng::Size& s) { designResolution_ = s; }
    virtual float getBgScale() const { return bgScale_; }
    virtual void setBgScale(float s) { bgScale_ = s; }
    virtual float getDesignWScale() const { return designWScale_; }
    virtual void setDesignWScale(float s) { designWScale_ = s; }
    virtual float getDesignHScale() const { return designHScale_; }
    virtual void setDesignHScale(float s) { designHScale_ = s; }

    // Computes the values for a frame of `frame` pixels.
    void initData(const eng::Size& frame);
    void initData();

    // Tests build their own to check the table of frame sizes.
    GameConfig() = default;

private:
    eng::Size designResolution_;
    float bgScale_ = 1.f;
    float designWScale_ = 1.f;
    float designHScale_ = 1.f;
};
