#pragma once
// One square: a 64 x 64 node showing a jewel picture with optional star, ice, disabled covers and a
// greyed look. Squares are handed out and taken back by GameCache so clearing lines reuses nodes.

#include <string>

#include "board/Pos.h"
#include "engine/Node.h"

namespace eng {
class Sprite;
}

class Grid : public eng::Node {
public:
    static Grid* create(int fileNum, bool isStar, int retainTimes);
    static Grid* createByGuideType();
    static Grid* createByActivityType(int fileNum, int activityCode);

    bool init() override;
    virtual void initView();
    std::string getResPath(CELL_TYPE kind) const;
    void updateUI();
    void updateStarUI();
    void changeStarGridStatus(bool star);
    void updateLockState();
    // False when the square has no ice left (it can be cleared); otherwise one layer goes, shown
    // after k x 0.03 s, and the square stays.
    bool removeOneLock(int k);
    void playIceDisapperAnim();
    void changeActivityGrid(int fileNum);
    void changeTempoFileNum(int f);
    void cleanTempoFileNum();
    void setIsPlaceaAvailable(bool ok);
    void setDisableStatus();
    void setEnableStatus();
    void setOpacity(uint8_t opacity) override;
    void playJewelBlastEffect();
    void doPlayJewelBlastEffect(eng::Ref* sender);
    void playDropDownEffects();
    // Activity kind code: below 5 a plain activity square with t - 1 ice layers, else a target
    // square with t - 5 layers.
    void setGridActivityType(int code);
    // Clears what a former life on the board or in a piece leaves behind (actions, rotation,
    // visibility, covers); the pool calls it before handing the square out again.
    void resetForReuse();

    int getFileNum() const { return fileNum_; }
    void setFileNum(int v) { fileNum_ = v; }
    int getTempoFileNum() const { return tempoFileNum_; }
    void setTempoFileNum(int v) { tempoFileNum_ = v; }
    CELL_TYPE getCellType() const { return cellType_; }
    void setCellType(CELL_TYPE v) { cellType_ = v; }
    bool getIsStarGrid() const { return isStarGrid_; }
    void setIsStarGrid(bool v) { isStarGrid_ = v; }
    int getRetainTimes() const { return retainTimes_; }
    void setRetainTimes(int v) { retainTimes_ = v; }
    int getActivityType() const { return activityType_; }
    void setActivityType(int v) { activityType_ = v; }
    int getRow() const { return row_; }
    void setRow(int v) { row_ = v; }
    int getCol() const { return col_; }
    void setCol(int v) { col_ = v; }
    int getTargetRow() const { return targetRow_; }
    void setTargetRow(int v) { targetRow_ = v; }

    // The picture currently asked for (what the sprite shows unless the file was missing).
    const std::string& getShownPicture() const { return shownPicture_; }
    eng::Sprite* getPicture() const { return picture_; }
    // Jewel blasts this square has played as the sender of "play_jewelblast_effect".
    int getBlastTimes() const { return blastTimes_; }

    void onEnter() override;
    void onExit() override;

    Grid() = default;

protected:
    ~Grid() override = default;

private:
    void setPicture(const std::string& path);
    eng::Sprite* ensureOverlay(const std::string& name, const std::string& path, int z);
    void scalePictureToFit();
    std::string jewelPath(int f) const;
    std::string starPath(bool disabled) const;

    int fileNum_ = -1;
    int tempoFileNum_ = -1;
    CELL_TYPE cellType_ = CELL_TYPE_NORMAL;
    bool isStarGrid_ = false;
    int retainTimes_ = 0;
    int activityType_ = 1;
    int row_ = 0, col_ = 0, targetRow_ = 0;
    eng::Sprite* picture_ = nullptr;  // child at draw order 1
    std::string shownPicture_;
    int blastTimes_ = 0;
};
