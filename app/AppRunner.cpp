#include "AppRunner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AppView.h"
#include "Autoplay.h"
#include "EventTrace.h"
#include "LeaderboardOverlay.h"
#include "ScriptRunner.h"
#include "StartTiming.h"
#include "StoreTools.h"
#include "ValidateAssets.h"
#include "VideoOverlay.h"
#include "WebPageOverlay.h"
#include "app/AppDelegate.h"
#include "app/AssetCatalogue.h"
#include "app/ProcessState.h"
#include "app/SceneManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "engine/sdl/SdlAudio.h"
#include "platform/CPlatformSetup.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/DeviceLocale.h"

namespace {

bool makeDirs(const std::string& path) {
    if (path.empty())
        return false;
    std::string cur;
    for (size_t i = 0; i < path.size(); ++i) {
        cur += path[i];
        if (path[i] == '/' || i + 1 == path.size()) {
            if (cur == "/")
                continue;
            if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

std::string executableDir() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    std::string p(buf);
    size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

// The generated asset pack sits next to the executable in the build tree.
std::string findAssets(const AppOptions& o) {
    if (!o.assetsDir.empty())
        return o.assetsDir;
    std::string beside = executableDir() + "/assets";
    struct stat st {};
    if (::stat(beside.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return beside;
    return executableDir() + "/../assets";
}

// However runApp leaves, the game's state ends in its defined order before exit() runs the static
// destructors: the platform's threads are stopped and joined, later reports find the gate closed,
// the screens and caches go, the store is closed (docs/ARCHITECTURE.md, "Shut-down").
struct ShutDownOnReturn {
    ShutDownOnReturn() = default;
    ShutDownOnReturn(const ShutDownOnReturn&) = delete;
    ShutDownOnReturn& operator=(const ShutDownOnReturn&) = delete;
    ~ShutDownOnReturn() { ProcessState::shutDown(); }
};

}  // namespace

int runApp(const AppOptions& o) {
    const ShutDownOnReturn shutDownOnReturn;
    AssetCatalogue::clearFatal();
    eng::LogLevel level = eng::LogLevel::Info;
    eng::parseLogLevel(o.logLevel, level);
    eng::setLogLevel(level);
    eng::Director* director = eng::Director::getInstance();
    if (o.seedGiven)
        eng::Random::get().seed(o.seed);
    // A given clock makes dates and play times part of the replayable input.
    if (o.clockGiven)
        eng::WallClock::pin(o.clock);

    std::string dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    if (!makeDirs(dataDir)) {
        std::fprintf(stderr, "corvanta: cannot create the data directory %s\n", dataDir.c_str());
        return 1;
    }
    eng::FileUtils& files = eng::FileUtils::get();
    files.setWritablePath(dataDir);
    files.setAssetRoots({findAssets(o)});
    // --set-store writes before anything reads the store; --dump-store prints it and stops here.
    if (int storeExit = runStoreTools(o); storeExit >= 0)
        return storeExit;
    // Without its asset folder the game has nothing to show; say which folder was looked for.
    if (struct stat st{}; ::stat(findAssets(o).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "corvanta: the asset folder %s does not exist (--assets DIR chooses one)\n",
                     findAssets(o).c_str());
        return 1;
    }
    // --validate-assets checks the pack and stops before the game starts.
    if (o.validateAssets)
        return validateAssets(findAssets(o));

    // The input script is read before anything starts, so a bad line fails fast.
    std::unique_ptr<ScriptRunner> script;
    if (!o.script.empty()) {
        std::vector<ScriptCommand> commands;
        ScriptParseError err;
        if (!loadScriptFile(o.script, commands, err)) {
            std::fprintf(stderr, "corvanta: %s\n", err.message().c_str());
            return ScriptRunner::kMalformed;
        }
        script = std::make_unique<ScriptRunner>(std::move(commands), o.script);
    }
    EventTrace trace;
    if (!o.eventsFile.empty() && !trace.open(o.eventsFile)) {
        std::fprintf(stderr, "corvanta: cannot open the event trace %s\n", o.eventsFile.c_str());
        return 1;
    }
    const bool tracing = !o.eventsFile.empty();
    ScriptRunner* scriptPtr = script.get();
    // --autoplay: the bot plays through the touch path; `place`/`rotate` use the same touch points.
    std::unique_ptr<Autoplay> bot;
    if (o.autoplay) {
        bot = std::make_unique<Autoplay>(o.autoplayGames);
        // Beside a script, the script navigates (to an activity level, say) and ends the run.
        bot->setTapsHomePlay(!script);
        // Several games: a result line as each one ends, so a long soak shows its progress.
        if (o.autoplayGames > 1)
            bot->setGameEndHook([](const std::string& line) {
                std::printf("%s\n", line.c_str());
                std::fflush(stdout);
            });
    }
    Autoplay* botPtr = bot.get();
    installScriptGameTargets();
    director->getEventBus().setPostHook(
        [&trace, tracing, scriptPtr, botPtr, director](const std::string& name, eng::Ref* payload) {
            if (tracing)
                trace.record(director->getTime(), name, payload);
            if (scriptPtr)
                scriptPtr->onEventPosted(name);
            if (botPtr)
                botPtr->onEventPosted(name);
        });

    // The platform answers from the first call on, so it is chosen before the game starts.
    CPlatformSetup::install(o.platform, dataDir);
    // A phone's ads, as far as a desktop can have them: a video plays in an overlay in the window.
    CPlatformSetup::setAdsMode(!o.ads.empty() ? o.ads : o.headless ? "instant" : "overlay");
    VideoOverlay::install();
    // The desktop shows the stand-ins' leaderboard itself, over whatever screen is running.
    LeaderboardOverlay::installHook();
    // And the terms and privacy pages: in its overlay, or in the system's browser from the window.
    WebPageOverlay::installHook(o.headless);
    if (!o.lang.empty()) {
        // The platform answers with the run's language and country, as a phone set so would.
        std::string language, country;
        DeviceLocale::localeForTag(o.lang, language, country);
        DeviceLocale::setOverride(language, country);
        CPlatformSetup::setLocale(language, country);
    }
    // Sound: SDL_mixer in the window; headless (or without a device) the silent backend stays, unless
    // CORVANTA_AUDIO=sdl_mixer asks for the mixer (on SDL's disk driver it writes what played).
    const char* audio = std::getenv("CORVANTA_AUDIO");
    if (!o.headless || (audio && std::string(audio) == "sdl_mixer"))
        eng::AudioEngine::get().setBackend(eng::createSdlMixerBackend());
    AppDelegate app;
    // The view factory makes the window (or the offscreen surface) when the delegate asks for a view.
    AppView view(o);
    view.install(app);
    if (script)
        script->setScreenshotter([&view](const std::string& path) { return view.writeScreenshot(path); });
    // On the fixed clock every load completes on a known frame, so headless runs repeat exactly.
    if (o.headless)
        ResourceHandler::setLoadInBackground(false);
    if (!app.applicationDidFinishLaunching())
        return 1;
    if (!view.isUsable()) {
        std::fprintf(stderr, "corvanta: cannot open the window (no display?); %s\n",
                     AppView::kNoDisplayAdvice);
        return 1;
    }

    // Headless: a fixed 1/60 s clock, as fast as the machine goes. In the window the same step,
    // paced to 60 frames a second.
    long frame = 0;
    StartTiming startTiming;
    const long frameLimit = o.frames >= 0    ? o.frames
                            : o.seconds >= 0 ? static_cast<long>(o.seconds / eng::Director::kFixedStep + 0.5)
                                             : -1;
    while (!director->isEnding() && (frameLimit < 0 || frame < frameLimit)) {
        if (script) {
            script->beforeFrame();
            if (script->isFinished() && (script->exitCode() != ScriptRunner::kOk || frameLimit < 0))
                break;
        }
        if (bot) {
            bot->beforeFrame();
            if (bot->isFinished() && (!script || !bot->succeeded()))
                break;
        }
        view.beforeFrame();
        if (director->isEnding())
            break;
        director->tick(eng::Director::kFixedStep);
        ++frame;
        if (o.clockGiven)
            eng::WallClock::pin(o.clock + static_cast<long long>(director->getTime()));
        view.afterFrame();
        startTiming.afterFrame(director->getTime());
        // An unbounded headless run without a script stops after an hour of game time.
        if (frameLimit < 0 && !script && !bot && o.headless && frame >= 60L * 60 * 60)
            break;
    }
    // The screenshot is the last frame, taken before the window closes.
    bool screenshotOk = o.screenshot.empty() || view.writeScreenshot(o.screenshot);
    if (o.atLoopEnd)
        o.atLoopEnd();
    view.close();
    director->getEventBus().setPostHook(nullptr);
    eng::logInfo("corvanta: ran %ld frames (%.2f s of game time)", frame, director->getTime());
    // Everything ends here, in order, while the process is whole (the audio device closes too), so
    // the sanitised binary ends owning nothing and no platform thread outlives the game.
    VideoOverlay::uninstall();
    ProcessState::shutDown();
    LeaderboardOverlay::uninstallHook();
    WebPageOverlay::uninstallHook();
    if (bot) {
        if (bot->isFinished() && o.autoplayGames <= 1)
            std::printf("%s\n", bot->summary().c_str());
        std::fflush(stdout);
        if (!bot->succeeded()) {
            std::fprintf(stderr, "corvanta: %s\n", bot->failure().c_str());
            return 3;
        }
    }
    // An asset the app cannot run without ended it: not a clean exit.
    if (!AssetCatalogue::fatalFault().empty()) {
        std::fprintf(stderr, "corvanta: %s\n", AssetCatalogue::fatalFault().c_str());
        return 1;
    }
    if (script && script->exitCode() != ScriptRunner::kOk) {
        std::fprintf(stderr, "corvanta: %s\n", script->failure().c_str());
        return script->exitCode();
    }
    if (!screenshotOk) {
        std::fprintf(stderr, "corvanta: cannot write the screenshot %s\n", o.screenshot.c_str());
        return 1;
    }
    return 0;
}
