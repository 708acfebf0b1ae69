#pragma once
// The player's long-lived numbers and the run-time switches several screens share. Persistent
// values live in a field, loaded once at creation, and under a fixed key of the store, written
// through the moment they change.

class GameData {
public:
    static GameData* getInstance();

    virtual ~GameData() = default;

    // A finger is down somewhere on the screen (run-time only).
    virtual bool getIsGlobalTouching() const { return isGlobalTouching_; }
    virtual void setIsGlobalTouching(bool on) { isGlobalTouching_ = on; }

    // 0 classic, 1 daily challenge, 2 activity (run-time only).
    virtual int getGameMode() const { return gameMode_; }
    virtual void setGameMode(int mode) { gameMode_ = mode; }

protected:
    GameData() = default;

private:
    bool isGlobalTouching_ = false;
    int gameMode_ = 0;
};
