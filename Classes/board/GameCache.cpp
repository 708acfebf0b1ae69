#include "board/GameCache.h"

#include <algorithm>
#include <string>

#include "board/Grid.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace {
GameCache* gInstance = nullptr;
}

GameCache* GameCache::getInstance() {
    if (!gInstance) gInstance = new GameCache();
    return gInstance;
}

void GameCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

GameCache::~GameCache() { releaseAll(); }

void GameCache::init() {
    for (int c = 1; c <= 7; ++c) {
        if (jewelFallTextures.count(c)) continue;
        const std::string path = "particle/jewel_fall_" + std::to_string(c) + ".png";
        if (!eng::FileUtils::get().isFileExist(path)) {
            eng::log("GameCache: %s not found, no falling jewels in colour %d", path.c_str(), c);
            continue;
        }
        if (eng::Texture2D* t = eng::TextureCache::get().addImage(path)) {
            t->retain();
            jewelFallTextures[c] = t;
        }
    }
}

Grid* GameCache::getGrid(int fileNum, bool isStar, int retainTimes, CELL_TYPE kind, int activityCode) {
    Grid* grid = nullptr;
    while (!idleGirds.empty() && !grid) {
        Grid* g = idleGirds.front();
        idleGirds.erase(idleGirds.begin());
        if (!g) continue;
        if (g->getParent()) {
            // Someone still shows it; it is theirs now, the pool lets it go.
            g->release();
            continue;
        }
        grid = g;
        grid->resetForReuse();
        grid->setCellType(kind);
        grid->setFileNum(fileNum);
        grid->setTempoFileNum(fileNum);
        grid->setIsStarGrid(isStar);
        if (kind == CELL_TYPE_ACTIVITY) grid->setGridActivityType(activityCode);
        else grid->setRetainTimes(retainTimes);
        grid->setScale(1.f);
        grid->setOpacity(255);
        grid->updateUI();
        usedGirds.push_back(grid);  // the idle list's reference moves over
        return grid;
    }
    if (kind == CELL_TYPE_ACTIVITY) grid = Grid::createByActivityType(fileNum, activityCode);
    else if (kind == CELL_TYPE_GUIDE) grid = Grid::createByGuideType();
    else grid = Grid::create(fileNum, isStar, retainTimes);
    if (!grid) return nullptr;
    grid->retain();
    usedGirds.push_back(grid);
    return grid;
}

void GameCache::pushGrid(Grid* grid) {
    if (!grid) return;
    auto it = std::find(usedGirds.begin(), usedGirds.end(), grid);
    if (it != usedGirds.end()) {
        usedGirds.erase(it);
        idleGirds.push_back(grid);  // the reference moves with it
    }
    grid->removeFromParent();
}

eng::Texture2D* GameCache::getJewelfall(int colour) const {
    auto it = jewelFallTextures.find(colour);
    return it == jewelFallTextures.end() ? nullptr : it->second;
}

void GameCache::releaseAll() {
    for (Grid* g : usedGirds) if (g) g->release();
    for (Grid* g : idleGirds) if (g) g->release();
    usedGirds.clear();
    idleGirds.clear();
    for (auto& kv : jewelFallTextures) kv.second->release();
    jewelFallTextures.clear();
    // Particle and timeline effects join the pool once the engine has them.
}
