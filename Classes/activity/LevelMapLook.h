#pragma once
// The level map's look by season look (ActivityTheme::themeOf, 1..6): the screen and cell layouts,
// the title and play-button language pictures, the map's direction, how many levels the first and
// each later cell hold, the cells' sizes and where each level item sits in a cell. One table that
// the screen, its cells and the layout generator's counterpart agree on.

#include <string>
#include <vector>

#include "engine/Geometry.h"

struct LevelMapLook {
    int theme = 1;
    std::string screenLayout;
    std::string titleSprite;  // language picture prefixes
    std::string playSprite;
    bool horizontal = false;
    int firstLevels = 3;  // f: levels in the first cell
    int laterLevels = 6;  // g: levels in each later cell
    eng::Size firstCellSize;
    eng::Size laterCellSize;

    // The look of a theme; themes outside 1..6 take look 1.
    static LevelMapLook forTheme(int theme, const eng::Size& screen);
    // The cell layout of a cell type (1 the first cell, 2 the others).
    std::string cellLayout(int cellType) const;
    // Item positions inside a cell of that type, index 1 first (design pixels from the cell's
    // lower left corner; on a horizontal map from the strip's middle line).
    std::vector<eng::Vec2> itemPositions(int cellType) const;
    // How many level cells `levelCount` levels need (rounded up: a partly filled last cell counts).
    int cellCount(int levelCount) const;
    // The cell holding `level`, counted from 0 (levels below 1 are in cell 0).
    int cellIndexOf(int level) const;
    // The first level of a cell.
    int firstLevelOf(int cellIndex) const;

    eng::Size screenSize;
};

// The layouts of the map. Themes 1-3 share the first screen layout and cell pair.
namespace LevelMapFiles {
constexpr const char* kCommonScreen = "ui/activity/LevelHomeLayer.csb";
constexpr const char* kThemedScreen = "ui/activity/level_home_%d/LevelHomeLayer.csb";
constexpr const char* kCommonCell = "ui/activity/LevelHomeCell_%d.csb";
constexpr const char* kFlowerCell = "ui/activity/level_home_%d/LevelHomeCell_%d.csb";
constexpr const char* kPlantCell = "ui/activity/level_home_%d/LevelHomeCell.csb";
}  // namespace LevelMapFiles
