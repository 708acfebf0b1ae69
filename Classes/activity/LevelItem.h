#pragma once
// One level button of the level map: a background, the icon, the level number and, on the current
// level, the bobbing hover marker. The kinds (LevelItemCommon for the Christmas, sun and Valentine
// looks, LevelItemFlower for the flower garden, LevelItemPlant for the tulips and lilies) choose
// the pictures of each state; a special level (one with a collection reward) shows its reward
// picture instead of a number, grey until it is won.
//
// The item's origin is the icon's centre. Pictures are sheet frames of "img/activity_common.plist"
// (a file of that name when no frame is loaded).

#include <string>

#include "engine/Node.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class LevelItem : public eng::Node {
public:
    enum class State { Hidden, Won, Current, Locked };

    // The hover marker's place above the icon and its bob.
    static constexpr float kHoverGap = 30.f;
    static constexpr float kHoverDrop = 30.f;
    static constexpr float kHoverHalfPeriod = 0.5f;

    // The kind of item a look uses (1..6); a LevelItemCommon for any other look.
    static LevelItem* createForTheme(int theme, int activityId);

    bool init() override;

    int getLevel() const { return level_; }
    void setLevel(int level) { level_ = level; }
    int getActivityId() const { return activityId_; }
    void setActivityId(int id) { activityId_ = id; }

    // Shows `level` as seen from the player's `current` level among `count` levels.
    void setItemLevelAndRefreshUI(int level, int current, int count);
    // Redraws the item's own level; a level below 1 or above the count hides it.
    virtual void refreshUIByLevel(int current, int count) = 0;
    void setBgGrayStatus(bool grey);
    eng::Vec2 getIconPtInWorld() const;
    // The flower kinds' decoration beside a won special level; the others have none.
    virtual void showAppearFlower(bool show, bool animate);

    // What the item shows, for the screen's reward show and for tests.
    State getState() const { return state_; }
    bool isSpecial() const { return special_; }
    bool isGrey() const { return grey_; }
    int getRewardId() const { return rewardId_; }
    const std::string& getIconPicture() const { return iconPicture_; }
    const std::string& getBgPicture() const { return bgPicture_; }
    // The number's font (a ".fnt" or a character-map picture); empty when no number shows.
    const std::string& getNumberFont() const { return numberFont_; }
    eng::Sprite* getIcon() const { return icon_; }
    eng::Sprite* getBg() const { return bg_; }
    eng::Sprite* getHover() const { return hover_; }
    eng::Label* getNumber() const { return number_; }

protected:
    LevelItem() = default;

    // The parts of one state: empty names leave that part hidden.
    struct Look {
        std::string icon;
        std::string bg;
        float bgScale = 1.f;
        std::string numberFont;  // ".fnt", or a character-map picture
        bool hover = false;
        bool grey = false;
    };
    // Hides everything for a level outside 1..count; else works out the state and the reward.
    bool beginRefresh(int current, int count);
    // A special level's look in every map: its reward's picture over `shadow`, hovering while it is
    // the current level, grey until won.
    Look specialLook(const char* shadow) const;
    void apply(const Look& look);

    int level_ = 0;
    int activityId_ = 0;
    State state_ = State::Hidden;
    bool special_ = false;
    bool grey_ = false;
    int rewardId_ = 0;

private:
    void setNumber(const std::string& font);
    void startHover();

    std::string iconPicture_, bgPicture_, numberFont_, hoverPicture_;
    eng::Sprite* bg_ = nullptr;
    eng::Sprite* icon_ = nullptr;
    eng::Sprite* hover_ = nullptr;
    eng::Label* number_ = nullptr;
};

// Shows a picture on a sprite: the sheet frame of that name, else the file; false (and the sprite
// unchanged) when neither exists.
bool setLevelMapPicture(eng::Sprite* sprite, const std::string& name);
