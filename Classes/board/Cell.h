#pragma once
// A piece: one to nine squares of one of the 40 shapes, laid out around its head square. The board
// maps a piece to cells through the head: head cell plus each square's offset.

#include <vector>

#include "board/BoardBits.h"
#include "board/Pos.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

class Grid;

class Cell : public eng::Node {
public:
    static Cell* create(int type, int fileNum, ROTATE_DIRECTION_TYPE dir, bool isRandomStar);
    static Cell* createActivityType(int type, int fileNum, int targetFileNum, ROTATE_DIRECTION_TYPE dir,
                                    bool isRandomTarget);
    // A free-standing normal square for the tutorial board, tagged n.
    static Grid* createGird(int n);

    using eng::Node::init;
    bool init(int type);
    void initData(int type);
    void reRandCellDir(int type);
    void initView();

    std::vector<Pos> getCoodsByHeadCood(Pos head) const;
    std::vector<Pos> getCoodsByHeadCood(Pos head, const ROTATE_DIRECTION_TYPE& dir) const;
    Pos getHeadPosOnGameBoard() const;
    bool isInTouch(const eng::Vec2& point) const;
    void setIsInTouchStatus(bool held);
    void setIsPlaceaAvailable(bool ok);
    void setOpacity(uint8_t opacity) override;
    void rotate();
    void resetCell();
    void recycleCell();
    Cell* copySelf() const;
    bool hasGridsCotainStar() const;
    bool hasGridsCotainTarget() const;
    std::vector<bool> getGridsStarStatus() const;
    void updateGridsStarStatus(const std::vector<bool>& flags);
    std::vector<int> getGridsTargetStatus() const;
    void updateGridsTargetStatus(const std::vector<int>& values);

    const std::vector<Pos>& getGirdPosVec() const { return girdPosVec; }
    Grid* getGridAt(size_t index) const;
    // The piece as laid out, turned by `turn` (0 to 3) as the turned placement test turns it; built
    // with the squares so the board's scans need no allocation.
    const BoardBits::Shape& getShape(int turn) const { return shapes_[turn & 3]; }

    virtual int getType() const { return type; }
    virtual void setType(int v) { type = v; }
    virtual int getpreType() const { return preType; }
    virtual void setpreType(int v) { preType = v; }
    virtual eng::Vec2 getHeadPosition() const { return headPosition; }
    virtual void setHeadPosition(const eng::Vec2& v) { headPosition = v; }
    virtual int getGirdCount() const { return girdCount; }
    virtual void setGirdCount(int v) { girdCount = v; }
    virtual int getRotateNums() const { return rotateNums; }
    virtual void setRotateNums(int v) { rotateNums = v; }
    virtual int getColGirdsNum() const { return colGirdsNum; }
    virtual void setColGirdsNum(int v) { colGirdsNum = v; }
    virtual int getRowGirdsNum() const { return rowGirdsNum; }
    virtual void setRowGirdsNum(int v) { rowGirdsNum = v; }
    virtual int getFileNum() const { return fileNum; }
    virtual void setFileNum(int v) { fileNum = v; }
    virtual bool getIsPlaceaAvailable() const { return isPlaceaAvailable; }
    virtual bool getIsInTouchStatus() const { return isInTouchStatus; }
    virtual CELL_TYPE getCellType() const { return cellType; }
    virtual void setCellType(CELL_TYPE v) { cellType = v; }
    virtual ROTATE_DIRECTION_TYPE getRotateDirection() const { return rotateDirection; }
    virtual void setRotateDirection(ROTATE_DIRECTION_TYPE v) { rotateDirection = v; }
    virtual bool getIsRandomStar() const { return isRandomStar; }
    virtual void setIsRandomStar(bool v) { isRandomStar = v; }
    virtual bool getIsRandomTarget() const { return isRandomTarget; }
    virtual void setIsRandomTarget(bool v) { isRandomTarget = v; }
    virtual int getRandTargetIdex() const { return randTargetIdex; }
    virtual void setRandTargetIdex(int v) { randTargetIdex = v; }
    virtual int getTargetFileNum() const { return targetFileNum; }
    virtual void setTargetFileNum(int v) { targetFileNum = v; }
    float getCellHeight() const { return cellHeight; }

    Cell() = default;

protected:
    ~Cell() override = default;

private:
    // Hands the squares back to the pool and empties the list (rebuilds and rotation).
    void dropSquares();

    int type = 0;
    int preType = 0;
    eng::Vec2 headPosition;
    int girdCount = 0;
    int rotateNums = 0;
    float cellHeight = 0.f;
    int colGirdsNum = 0;
    int rowGirdsNum = 0;
    int fileNum = -1;
    bool isPlaceaAvailable = true;
    bool isInTouchStatus = false;
    CELL_TYPE cellType = CELL_TYPE_NORMAL;
    ROTATE_DIRECTION_TYPE rotateDirection = ROTATE_DIRECTION_0;
    bool isRandomStar = false;
    bool isRandomTarget = false;
    int randTargetIdex = -1;
    int targetFileNum = 0;
    std::vector<Pos> girdPosVec;
    BoardBits::Shape shapes_[4];
};
