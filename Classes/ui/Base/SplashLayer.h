#pragma once
// The first screen after launch: preloads a fixed list of assets, one entry every 1/30 s, behind a
// progress bar; then loads the game's data (daily challenges, the three piece generators, languages,
// the saved classic game, the activity levels), asks for consent where the country needs it
// (TermsAcceptDialog) and opens the first real screen — the tutorial game on a first run, the home
// screen afterwards. A data file that is missing or empty is logged and skipped: the splash always
// moves on. The switch to the first screen happens at the start of the next frame, never while the
// splash's own code is running.

#include <functional>
#include <vector>

#include "engine/Layer.h"
#include "ui/Base/ResInfo.h"

class vokUIProgressBar;

class SplashLayer : public eng::Layer {
public:
    static SplashLayer* create();
    bool init() override;
    void onEnter() override;

    void initView();
    void loadResouces();
    void updateLoad(float);
    void updateProgress();
    void onLoadFinish();
    void showAcceptDialog();
    void joinGameScene();

    // The preload list: 43 entries, six more while the tutorial has not been played.
    static ResList preloadList(bool tutorialDone);
    const ResList& getResInfos() const { return resInfos; }
    float getProgress() const { return progress; }
    vokUIProgressBar* getProgressBar() const { return progressBar; }
    int getTotalSteps() const { return totalSteps; }
    int getLoadedSteps() const { return loadedSteps; }
    bool getIsAccepted() const { return isAccepted; }

    SplashLayer() = default;

protected:
    ~SplashLayer() override;

private:
    void loadEntry(const ResInfo& info);
    void onDataStep();
    // Loads the activity configuration; `done` runs once, whether the levels loaded or not.
    void loadActivityConfig(const std::function<void()>& done);

    vokUIProgressBar* progressBar = nullptr;
    float progress = 0.f;
    ResList resInfos;
    int loadedIndex = 0;
    int totalSteps = 0;
    int loadedSteps = 0;
    bool isAccepted = false;
    bool dataStepDone = false;
    bool joined = false;  // the first screen is opened once
};
