/*
 * Turns score events into a running total, a number that counts up and a progress bar, and opens
 * the result when the target is reached. The total is kept in score, while shownScore follows it
 * on a timer. The win dialog waits for both the count-up and the progress bar, whichever finishes
 * last. The total is stored after each event below the target, so that a later bar can pick it up,
 * and goes back to 0 on a win, a result or a restart. The view has to be built before the
 * listeners, as it sets the target and may still turn the bar inert.
 */
#include "activity/LevelGameScoreTopDialog.h"

#include <string>

#include "activity/ActivityConfigInfo.h"
#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityGameData.h"
#include "activity/ActivityOverDialog.h"
#include "activity/ProgressNode.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/Base/DialogMgr.h"
#include "ui/widgets/UiHelpers.h"

namespace {
constexpr const char* kCountKey = "score_count";
constexpr float kCountInterval = 0.016f;
constexpr const char* kFrame = "activity_ui/level_top_di.png";
constexpr const char* kDigits = "img/num_score.png";

void storeScore(int value) {
    eng::KeyValueStore::get().setIntegerForKey(ActivityConfigMgr::kScoreKey, value);
}

eng::Label* numberLabel(int value) {
    // The sheet starts at '0', so a character with a lower code, such as a minus sign, has no cell
    // in it.
    eng::Label* label = eng::Label::createWithCharMap(kDigits, 28, 41, '0');
    if (label) {
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setString(std::to_string(value));
    }
    return label;
}

// Pop: wait, grow past `peak` while fading in, settle at `rest`.
eng::FiniteTimeAction* popIn(float delay, float peak, float rest) {
    // Takes 0.3 s after the delay: with 0.1, 1.3 and 1.1 it peaks at 0.3 s and rests at 0.4 s. The
    // node must already be small and transparent, since only the end values are set here.
    return eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::Spawn::create(eng::ScaleTo::create(0.2f, peak), eng::FadeTo::create(0.2f, 255)),
        eng::ScaleTo::create(0.1f, rest));
}
}  // namespace

LevelGameScoreTopDialog* LevelGameScoreTopDialog::create(const eng::Size& size) {
    auto* bar = new LevelGameScoreTopDialog();
    if (!bar->init(size)) {
        // The new object holds one reference: it is given up here on failure, and left to the
        // autorelease pool on success, so the caller must add the bar to a parent to keep it.
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool LevelGameScoreTopDialog::init(const eng::Size& size) {
    return initBar(size);
}

void LevelGameScoreTopDialog::initView() {
    if (inert)
        return;
    if (!bindBar(kLayout)) {
        // initListeners tests this flag, so a bar without its layout never subscribes to score
        // events.
        inert = true;
        return;
    }
    // Nodes the layout lacks are skipped, so addDisplay never receives null from here.
    for (const char* name : {"img_target_bg", "sp_item", "img_cur_bg", "lab_target", "lab_cur"})
        if (eng::Node* n = container->getChildByName(name))
            addDisplay(n, n->getPosition());
    setMenuAnchor(container->getChildByName("img_cur_bg"));
    labTarget = dynamic_cast<eng::ui::TextBMFont*>(container->getChildByName("lab_target"));
    labCur = dynamic_cast<eng::ui::TextBMFont*>(container->getChildByName("lab_cur"));
    targetScore = levelInfo->targetScore;
    // A stored score is shown at once; only points earned from now on are counted up.
    score = shownScore = ActivityConfigMgr::getStoredScore();
    if (labTarget)
        labTarget->setString(std::to_string(targetScore));
    if (labCur)
        labCur->setString(std::to_string(shownScore));

    progress = ProgressNode::create();
    if (progress) {
        progress->setName("progress");
        progress->setPosition(-70.f, -40.f);
        progress->setCreateCallback([this] { progress->setPercentage(percentOf(shownScore, targetScore)); });
        progress->setFinishCallback([this] {
            // A repeated finish report counts once.
            if (isProgressDone)
                return;
            isProgressDone = true;
            tryToShowOverLayer();
        });
        container->addChild(progress, 5);
        // Added after setPosition, because the position read here becomes the place the bar slides
        // back to.
        addDisplay(progress, progress->getPosition());
    }
    startLevel();
}

void LevelGameScoreTopDialog::initListeners() {
    if (inert)
        return;
    GameTopBaseDialog::initListeners();
    GameNotify::observe(this, GameEvents::kScore, [this](eng::Ref* p) { onScoreUpdated(p); });
    GameNotify::observe(this, GameEvents::kActivityGameOver, [this](eng::Ref* p) { onShowActivityOver(p); });
}

// ---- the goal --------------------------------------------------------------------------------------

void LevelGameScoreTopDialog::onScoreUpdated(eng::Ref* payload) {
    if (!payload || inert)
        return;
    // Held to the score range, so a stray payload cannot overflow the count-up.
    const int points = GameData::addScore(GameNotify::intOf(payload, 0), 0);
    score = GameData::addScore(score, points);
    // A target below 1 can never be won; the score just keeps growing. With a target of 500 and a
    // score of 480, 10 points store 490, while 30 points make 510 and win.
    if (targetScore < 1 || score < targetScore) {
        storeScore(score);
    } else {
        // Has to come first: sendSuccessEvents subtracts one from the level raised here, and the
        // count-up looks at isSuccess to decide whether to celebrate.
        markWon();
        // Every later goal event of this bar repeats these, but never moves the level on again.
        storeScore(0);
        GameNotify::post(GameEvents::kActivitySuccess);
        sendSuccessEvents();
    }
    if (progress)
        progress->doProgressToPercentage(percentOf(score, targetScore));
    // Rounds up so that the points of one event take at most 60 ticks, about a second: 60 points
    // go by 1, 61 by 2, 600 by 10.
    countStep = points <= 60 ? 1 : (points + 59) / 60;
    // A count already running is not started again; it picks up the new score and step from the
    // fields on its next tick.
    if (!isScheduled(kCountKey))
        schedule([this](float dt) { onScoreUpdating(dt); }, kCountInterval, kCountKey);
}

void LevelGameScoreTopDialog::onScoreUpdating(float) {
    if (shownScore < score) {
        // The last step is cut to fit: at 95 of 100 with a step of 10, the number goes to 100, not
        // 105.
        shownScore = score - shownScore > countStep ? shownScore + countStep : score;
        if (labCur)
            labCur->setString(std::to_string(shownScore));
    }
    if (shownScore < score)
        return;
    unschedule(kCountKey);
    // Reached each time the number catches up, but the celebration runs only after a win and only
    // once.
    if (!isSuccess || isShowOver)
        return;
    isShowOver = true;
    playCelebration();
    if (!isCountDone) {
        isCountDone = true;
        tryToShowOverLayer();
    }
}

void LevelGameScoreTopDialog::tryToShowOverLayer() {
    // Called from both the count-up and the progress bar; the first call finds the other one
    // unfinished and returns, the second goes on. The last flag keeps the dialog from being
    // scheduled twice.
    if (!isCountDone || !isProgressDone || overScheduled)
        return;
    overScheduled = true;
    scheduleOnce([this](float) { runWinDialogStep([this] { onShowActivityOver(this); }); }, kWinDialogDelay,
                 "win_dialog");
}

void LevelGameScoreTopDialog::onShowActivityOver(eng::Ref*) {
    if (inert)
        return;
    // Cleared for a win and a loss alike, and before the dialog is made, so the next play starts
    // from 0 even if no dialog can be created.
    storeScore(0);
    // Copied so that the dialog's callback does not depend on the bar. The score passed on is the
    // one on display, which can trail the real total while a count-up is running.
    const int shown = shownScore, target = targetScore;
    ActivityOverDialog* dialog = ActivityOverDialog::create(
        getIsSuccess(), [shown, target](ActivityOverDialog& d) { d.setGameData(shown, target); });
    if (!dialog) {
        eng::logError("LevelGameScoreTopDialog: no result dialog for level %d", levelInfo->level);
        return;
    }
    DialogMgr::getInstance()->show(dialog);
}

void LevelGameScoreTopDialog::resetProgressKeys() {
    storeScore(0);
}

void LevelGameScoreTopDialog::onMenuSliding(bool opening) {
    if (progress)
        progress->setParticleVisible(!opening);
}

// ---- the banner ------------------------------------------------------------------------------------

void LevelGameScoreTopDialog::showTargetAni() {
    eng::Node* content = openBanner();
    if (!content)
        return;
    const eng::Vec2 places[2] = {eng::Vec2(-130.f, 110.f), eng::Vec2(120.f, 110.f)};
    for (int i = 0; i < 2; ++i) {
        eng::NineSliceSprite* frame = eng::NineSliceSprite::create(kFrame, eng::Rect(16, 16, 4, 4));
        if (!frame)
            continue;
        frame->setPreferredSize(eng::Size(210, 62));
        frame->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        frame->setPosition(places[i]);
        // The starting state popIn relies on; the opacity cascades, so the star and the number
        // fade in with their frame.
        frame->setOpacity(0);
        frame->setScale(0.1f);
        frame->setCascadeOpacityEnabled(true);
        frame->setName(i == 0 ? "target_frame" : "score_frame");
        content->addChild(frame, 1);
        bannerFrames.push_back(frame);
        const eng::Size fs = frame->getContentSize();
        if (i == 0) {
            if (eng::Sprite* star = create_sprite("activity_ui/level_star.png")) {
                star->setPosition(30.f, fs.height / 2);
                star->setScale(0.75f);
                frame->addChild(star, 1);
            }
        }
        // The second frame shows a plain 0, not the stored score. With a frame 210 wide the target
        // stands at x 125, leaving room for the star at 30, and the 0 is centred at 105.
        if (eng::Label* number = numberLabel(i == 0 ? targetScore : 0)) {
            number->setScale(0.85f);
            number->setPosition(i == 0 ? eng::Vec2(20.f + fs.width / 2, fs.height / 2)
                                       : eng::Vec2(fs.width / 2, fs.height / 2));
            frame->addChild(number, 2);
        }
    }
    ProgressNode* bar = ProgressNode::create();
    if (bar) {
        bar->setName("progress");
        bar->setPosition(0.f, 30.f);
        bar->setOpacity(0);
        bar->setCascadeOpacityEnabled(true);
        bar->setScale(0.f);
        bar->setCreateCallback([bar] { bar->setPercentage(0.f); });
        content->addChild(bar, 1);
    }
    // The lambda gets its own copy of the list, since closeBanner empties bannerFrames.
    std::vector<eng::Node*> frames = bannerFrames;
    // The bar follows the frames: with two of them they start at 0 and 0.1 s and the bar at 0.2 s.
    const float barDelay = static_cast<float>(frames.size()) * 0.1f;
    eng::FiniteTimeAction* pop = eng::CallFunc::create([frames, bar, barDelay] {
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i]->runAction(popIn(static_cast<float>(i) * 0.1f, 1.3f, 1.1f));
        if (bar)
            bar->runAction(popIn(barDelay, 1.2f, 1.f));
    });
    // The pop step only launches the animations and ends at once, so they play during this 1.8 s
    // hold. The last one ends at 0.5 s, which leaves 1.3 s to read the goal.
    runBanner(pop, eng::Sequence::create(eng::DelayTime::create(0.8f), eng::DelayTime::create(1.f)));
}

void LevelGameScoreTopDialog::forgetBannerNodes() {
    // Only the pointers are dropped; closeBanner removes the nodes themselves with the banner's
    // root.
    bannerFrames.clear();
}
