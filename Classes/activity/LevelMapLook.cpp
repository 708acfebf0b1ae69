/*
 * Holds the season-dependent facts of the level map and the arithmetic between level numbers and
 * cells. forTheme fills the table once; the other methods only read it, so they agree on how many
 * levels the first and the later cells hold. Levels count from 1, cells from 0.
 */
#include "activity/LevelMapLook.h"

#include "data/NumberText.h"

LevelMapLook LevelMapLook::forTheme(int theme, const eng::Size& screen) {
    LevelMapLook look;
    // Clamped before kTitles is indexed with theme - 1, which must stay within 0..5.
    look.theme = theme >= 1 && theme <= 6 ? theme : 1;
    look.screenSize = screen;
    static const char* const kTitles[] = {"label_Christmas_", "lable_ss_",     "lable_sv_",
                                          "lable_Flower_",    "label_stulip_", "label_Lily_"};
    look.titleSprite = kTitles[look.theme - 1];
    look.playSprite = look.theme <= 3 ? "label_btn_challenge_" : "lable_PLAY_";
    if (look.theme <= 3) {
        look.screenLayout = LevelMapFiles::kCommonScreen;
        look.firstCellSize = eng::Size(706.f, 490.f);
        look.laterCellSize = eng::Size(706.f, 494.f);
    } else if (look.theme == 4) {
        look.screenLayout = numberText(LevelMapFiles::kThemedScreen, 4);
        look.firstLevels = 2;
        look.laterLevels = 5;
        look.firstCellSize = eng::Size(706.f, 524.5f);
        look.laterCellSize = eng::Size(706.f, 482.f);
    } else {
        look.screenLayout = numberText(LevelMapFiles::kThemedScreen, 5);  // the lilies share the tulips' file
        look.horizontal = true;
        look.firstLevels = look.laterLevels = 4;
        // Both cells are equal here, so the first-cell arithmetic below also holds for the
        // horizontal map.
        look.firstCellSize = look.laterCellSize = eng::Size(screen.width, 0.11f * screen.height);
    }
    return look;
}

std::string LevelMapLook::cellLayout(int cellType) const {
    const int type = cellType == 1 ? 1 : 2;
    if (theme <= 3)
        return numberText(LevelMapFiles::kCommonCell, type);
    if (theme == 4)
        return numberText(LevelMapFiles::kFlowerCell, 4, type);
    return numberText(LevelMapFiles::kPlantCell, 5);
}

std::vector<eng::Vec2> LevelMapLook::itemPositions(int cellType) const {
    const bool first = cellType == 1;
    if (theme <= 3)
        return first ? std::vector<eng::Vec2>{{156, 374}, {344, 374}, {532, 374}}
                     : std::vector<eng::Vec2>{{532, 122}, {344, 122}, {156, 122},
                                              {156, 375}, {344, 375}, {532, 375}};
    if (theme == 4)
        return first ? std::vector<eng::Vec2>{{256, 404}, {462, 404}}
                     : std::vector<eng::Vec2>{
                           {462, 120.5f}, {260, 120.5f}, {185, 361.5f}, {362, 361.5f}, {550, 361.5f}};
    std::vector<eng::Vec2> out;
    // Centres four items in equal quarters of the width: on a 720 wide screen x is 90, 270, 450
    // and 630.
    for (int k = 1; k <= 4; ++k) out.emplace_back(screenSize.width / 4.f * (k - 0.5f), 0.f);
    return out;
}

int LevelMapLook::cellCount(int levelCount) const {
    if (horizontal)
        return levelCount <= 0 ? 0 : (levelCount + laterLevels - 1) / laterLevels;
    if (levelCount <= firstLevels)
        return 3;  // a short season still fills the screen
    // Rounds the levels after the first cell up to whole cells. With 3 and 6 per cell, 10 levels
    // give (7 + 5) / 6 + 1 = 3 cells.
    return (levelCount - firstLevels + laterLevels - 1) / laterLevels + 1;
}

int LevelMapLook::cellIndexOf(int level) const {
    if (level <= firstLevels)
        return 0;
    // With 3 and 6 per cell, level 9 gives 11 / 6 = 1 and level 10 gives 12 / 6 = 2.
    return (level - firstLevels + laterLevels - 1) / laterLevels;
}

int LevelMapLook::firstLevelOf(int cellIndex) const {
    // The inverse of cellIndexOf for a cell's first level: cell 2 with 3 and 6 per cell starts at
    // 3 + 6 + 1 = 10.
    return cellIndex <= 0 ? 1 : firstLevels + (cellIndex - 1) * laterLevels + 1;
}
