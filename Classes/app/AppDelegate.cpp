#include "app/AppDelegate.h"

#include "app/SceneManager.h"
#include "app/Screens.h"
#include "data/GameConfig.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/DataDecode.h"
#include "ui/Base/DialogMgr.h"
#include "ui/widgets/Audio.h"

AppDelegate::~AppDelegate() {
    // Dialogs still up leave the scene before the engine goes down.
    DialogMgr::destroyInstance();
    // Shut the sound engine down: back to the silent backend, which closes the audio device.
    eng::AudioEngine::get().setBackend(nullptr);
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    director->setShowStats(false);

    eng::FileUtils& files = eng::FileUtils::get();
    files.addSearchPath("plist");
    files.setDecodeHook(vok_DataDecodeFun);
    files.enableDecode("png", assetDecodeKey());
    files.enableDecode("jpg", assetDecodeKey());

    if (!director->hasView())
        director->createView("Corvanta", eng::Size(static_cast<float>(kDesktopFrameWidth),
                                                   static_cast<float>(kDesktopFrameHeight)));

    GameConfig::setDesignDeviceSize(eng::Size(720.f, 1280.f));
    GameConfig::getInstance();
    GameConfig::adpativeScreen();

    // The banner lives at the bottom and shows from the start.
    CPlatformDelegate::setBannerIsAtTop(false);
    CPlatformDelegate::setBannerVisible(true);

    registerGameScreens();
    registerGameDialogs();
    SceneManager::getInstance()->replaceScene("SplashLayer");
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    Audio::getInstance()->stopAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
}
