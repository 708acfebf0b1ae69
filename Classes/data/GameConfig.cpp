/*
 * Works out the design resolution and background scale from the device frame and hands the
 * resolution to the director. The first getInstance measures the frame, so setDesignDeviceSize has
 * to run before it; a later change does not reach the existing instance.
 */
#include "data/GameConfig.h"

#include "engine/Director.h"

namespace {
eng::Size g_designDevice(720.f, 1280.f);
}

void GameConfig::setDesignDeviceSize(const eng::Size& size) {
    g_designDevice = size;
}

eng::Size GameConfig::getDesignDeviceSize() {
    return g_designDevice;
}

namespace {
GameConfig* g_instance = nullptr;
}

GameConfig* GameConfig::getInstance() {
    if (!g_instance) {
        g_instance = new GameConfig();
        g_instance->initData();
    }
    return g_instance;
}

void GameConfig::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void GameConfig::adpativeScreen() {
    eng::Size s = getInstance()->getDesignResolutionSize();
    eng::Director::getInstance()->setDesignResolutionSize(s.width, s.height, eng::ResolutionPolicy::ShowAll);
}

void GameConfig::initData() {
    initData(eng::Director::getInstance()->getFrameSize());
}

void GameConfig::initData(const eng::Size& frame) {
    // Single-precision throughout, as the phone build computes it; the table of sizes depends on it.
    const float W = frame.width, H = frame.height;
    const float dw = g_designDevice.width, dh = g_designDevice.height;
    if (W <= 0.f || H <= 0.f || dw <= 0.f || dh <= 0.f) {
        designResolution_ = g_designDevice;
        return;
    }
    // A 1080x2340 frame gives s = 1.5 and hh = 1560: the result is 720x1560, the background scale
    // 1.21875. A 1536x2048 frame is wider than the design: o = 1.6, fw = 960, result 960x1280,
    // scale 1.333.
    float s = W / dw;
    float hh = H / s;
    designHScale_ = hh / dh;
    setBgScale(designHScale_);
    float o = H / dh;
    eng::Size result;
    if (s > o) {
        float fw = W / o;
        designWScale_ = fw / dw;
        setBgScale(designWScale_);
        result = eng::Size(fw, dh);
    } else {
        result = eng::Size(dw, hh);
    }
    setDesignResolutionSize(result);
}
