#pragma once
// The top bar of an activity level screen: what the score bar (LevelGameScoreTopDialog) and the
// collection bar (LevelGameTopDialog) share, and the type through which the rest of the activity
// mode reaches the bar (ActivityGameData::getGameTopBaseDialog). It follows "over" and "revive",
// knows whether the level was won while it lives and whether the win celebration has started.
//
// The screen adds it as an ordinary child; it is never shown through the dialog manager.

#include "engine/Geometry.h"
#include "ui/Base/BasicDialog.h"

class GameTopBaseDialog : public BasicDialog {
public:
    virtual bool getIsMenuOpened() const { return isMenuOpened; }
    virtual void setIsMenuOpened(bool on) { isMenuOpened = on; }
    virtual bool getIsGameOver() const { return isGameOver; }
    virtual void setIsGameOver(bool on) { isGameOver = on; }
    virtual bool getIsSuccess() const { return isSuccess; }
    virtual void setIsSuccess(bool on) { isSuccess = on; }
    virtual bool getIsShowOver() const { return isShowOver; }
    virtual void setIsShowOver(bool on) { isShowOver = on; }
    // Where a collected target of picture `fileNum` flies to, in world space. The base bar shows
    // no targets: it logs and answers (0, 0).
    virtual eng::Vec2 getTargetPtInWorld(int fileNum);

    void onGameOverNotified(eng::Ref*) { isGameOver = true; }
    void onGameReviveNotified(eng::Ref*) { isGameOver = false; }

    GameTopBaseDialog();

protected:
    ~GameTopBaseDialog() override;
    // The bar sits in the screen: no dim mask of its own; `size` is its content size.
    bool initBar(const eng::Size& size);
    // Observes "over" and "revive"; the bars add their own events after calling it.
    void initListeners() override;

    bool isMenuOpened = false;
    bool isGameOver = false;
    bool isSuccess = false;
    bool isShowOver = false;
};
