/*
 * Keeps squares, particle effects and timeline effects alive between uses, so a request is served
 * from an idle list before anything new is built. Squares and particles move between a used and an
 * idle list and carry one pool reference with them, while timeline effects are owned by a single
 * list and the idle map only points into it. Particles come back through their own per-frame
 * check; squares and timeline effects must be pushed back by the caller. The jewel-fall textures
 * are loaded separately by init, and releaseAll gives back every reference, so pointers obtained
 * earlier must not be relied on after it.
 */
#include "board/GameCache.h"

#include <algorithm>
#include <string>

#include "board/Grid.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/TextureSheet.h"
#include "engine/Timeline.h"
#include "ui/Base/ResourceHandler.h"

namespace {
GameCache* gInstance = nullptr;
}

GameCache* GameCache::getInstance() {
    if (!gInstance)
        gInstance = new GameCache();
    return gInstance;
}

// Deleting runs releaseAll through the destructor. With no instance this does nothing.
void GameCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

GameCache::~GameCache() {
    releaseAll();
}

// Can be called again: colours already in the map are skipped, so a repeat call takes no second
// reference on them.
void GameCache::init() {
    // The colours not loaded yet; their pictures go into one sheet, so the falling jewels of a blast,
    // seven colours side by side, draw in one batch instead of one per run of a colour.
    std::vector<int> colours;
    std::vector<const eng::Texture2D*> pictures;
    for (int c = 1; c <= 7; ++c) {
        if (jewelFalls.count(c))
            continue;
        const std::string path = "particle/jewel_fall_" + std::to_string(c) + ".png";
        if (!eng::FileUtils::get().isFileExist(path)) {
            eng::logWarning("GameCache: %s not found, no falling jewels in colour %d", path.c_str(), c);
            continue;
        }
        eng::Texture2D* t = eng::TextureCache::get().addImage(path);
        if (!t)
            continue;
        if (t->isPlaceholder()) {
            // A picture that does not decode keeps its stand-in's own look.
            t->retain();
            jewelFalls[c] = JewelFall{t, eng::Rect(0, 0, static_cast<float>(t->getPixelsWide()),
                                                   static_cast<float>(t->getPixelsHigh()))};
            continue;
        }
        colours.push_back(c);
        pictures.push_back(t);
    }
    // Nothing new was found, or everything new was a placeholder already stored above, so there is
    // nothing to pack.
    if (colours.empty())
        return;
    std::vector<eng::Rect> rects;
    if (eng::Texture2D* sheet = eng::TextureSheet::pack(pictures, "particle/jewel_fall sheet", rects)) {
        // colours and rects run in parallel, and an index is not a colour: if only colour 3 is
        // missing, colours is 1, 2, 4, 5, 6, 7 and rects[2] belongs to colour 4. Those six entries
        // share the sheet with five extra retains.
        for (size_t i = 0; i < colours.size(); ++i) {
            if (i > 0)
                sheet->retain();  // one reference per colour, as releaseAll lets go of them
            jewelFalls[colours[i]] = JewelFall{sheet, rects[i]};
        }
        return;
    }
    // Without a sheet each colour keeps its own texture, with a rectangle covering the whole
    // picture.
    for (size_t i = 0; i < colours.size(); ++i) {
        eng::Texture2D* t = const_cast<eng::Texture2D*>(pictures[i]);
        t->retain();
        jewelFalls[colours[i]] = JewelFall{t, eng::Rect(0, 0, static_cast<float>(t->getPixelsWide()),
                                                        static_cast<float>(t->getPixelsHigh()))};
    }
}

Grid* GameCache::getGrid(int fileNum, bool isStar, int retainTimes, CELL_TYPE kind, int activityCode) {
    Grid* grid = nullptr;
    // Takes the oldest idle square first. Null entries and squares that still have a parent are
    // dropped from the list, and the search goes on until one is usable or the list is empty.
    while (!idleGirds.empty() && !grid) {
        Grid* g = idleGirds.front();
        idleGirds.erase(idleGirds.begin());
        if (!g)
            continue;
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
        // An activity square takes activityCode and ignores retainTimes; the other kinds do the
        // reverse.
        if (kind == CELL_TYPE_ACTIVITY)
            grid->setGridActivityType(activityCode);
        else
            grid->setRetainTimes(retainTimes);
        grid->setScale(1.f);
        grid->setOpacity(255);
        // Comes after the setters so that it works from the new values, not those of the square's
        // last use.
        grid->updateUI();
        usedGirds.push_back(grid);  // the idle list's reference moves over
        return grid;
    }
    if (kind == CELL_TYPE_ACTIVITY)
        grid = Grid::createByActivityType(fileNum, activityCode);
    else if (kind == CELL_TYPE_GUIDE)
        grid = Grid::createByGuideType();
    else
        grid = Grid::create(fileNum, isStar, retainTimes);
    if (!grid)
        return nullptr;
    // This is the pool's own reference, which pushGrid carries to the idle list and releaseAll
    // gives back.
    grid->retain();
    usedGirds.push_back(grid);
    return grid;
}

void GameCache::pushGrid(Grid* grid) {
    if (!grid)
        return;
    // Only a square found in the used list becomes idle, so pushing the same one twice cannot list
    // it twice. One the pool does not know is merely detached.
    auto it = std::find(usedGirds.begin(), usedGirds.end(), grid);
    if (it != usedGirds.end()) {
        usedGirds.erase(it);
        idleGirds.push_back(grid);  // the reference moves with it
    }
    grid->removeFromParent();
}

eng::Texture2D* GameCache::getJewelfall(int colour) const {
    auto it = jewelFalls.find(colour);
    return it == jewelFalls.end() ? nullptr : it->second.texture;
}

eng::Rect GameCache::getJewelfallRect(int colour) const {
    auto it = jewelFalls.find(colour);
    return it == jewelFalls.end() ? eng::Rect() : it->second.rect;
}

void GameCache::releaseAll() {
    eng::logTrace("GameCache: releasing %zu squares in use and %zu idle", usedGirds.size(), idleGirds.size());
    // Only the pool's own references go: a square a node still shows lives on through that node
    // (and goes when it does), and is no longer the pool's to hand out.
    for (Grid* g : usedGirds)
        if (g)
            g->release();
    for (Grid* g : idleGirds)
        if (g)
            g->release();
    usedGirds.clear();
    idleGirds.clear();
    // A shared sheet is released once per colour that uses it, matching the references taken in
    // init.
    for (auto& kv : jewelFalls) kv.second.texture->release();
    jewelFalls.clear();
    for (auto* lists : {&usedParticles, &idleParticles}) {
        for (auto& kv : *lists)
            for (eng::ParticleSystem* p : kv.second) {
                // The finish check captures the pool, so it is removed before the effect is let
                // go, in case something else keeps the effect alive.
                p->unscheduleAllCallbacks();
                p->removeFromParent();
                p->release();
            }
        lists->clear();
    }
    for (eng::Node* n : csbEffects) {
        n->removeFromParent();
        n->release();
    }
    // The idle map holds no references of its own, so it is cleared without releasing anything.
    csbEffects.clear();
    idleCsbEffects.clear();
}

eng::ParticleSystem* GameCache::getGameParticleByName(const std::string& name) {
    eng::ParticleSystem* effect = nullptr;
    std::vector<eng::ParticleSystem*>& idle = idleParticles[name];
    while (!idle.empty() && !effect) {
        eng::ParticleSystem* p = idle.front();
        idle.erase(idle.begin());
        if (!p)
            continue;
        // Unlike a square, an idle effect that still has a parent is taken off it and reused.
        if (p->getParent())
            p->removeFromParent();
        effect = p;  // the idle list's reference moves to the used list
        effect->resetSystem();
    }
    if (!effect) {
        if (!eng::FileUtils::get().isFileExist(name))
            return nullptr;
        effect = eng::ParticleSystem::create(name);
        if (!effect)
            return nullptr;
        effect->retain();
        effect->setName(name);
        // The effect must not remove itself when done, because the check below has to move it to
        // the idle list first.
        effect->setAutoRemoveOnFinish(false);
    }
    usedParticles[name].push_back(effect);
    // Checked every frame once the effect is on screen (a node's schedules wait for it to run).
    effect->schedule(
        [this, effect](float) {
            // Both conditions are needed: a stopped emitter may still have particles on screen,
            // and a running one may have none yet.
            if (!effect->isActive() && effect->getParticleCount() == 0)
                gameParticleFinishCallback(effect);
        },
        "poolFinish");
    return effect;
}

void GameCache::gameParticleFinishCallback(eng::ParticleSystem* effect) {
    if (!effect)
        return;
    effect->stopSystem();
    // The name is the key to both maps, so an effect renamed after it was handed out would not be
    // found here and would stay in the used list.
    auto used = usedParticles.find(effect->getName());
    if (used == usedParticles.end())
        return;
    auto it = std::find(used->second.begin(), used->second.end(), effect);
    if (it == used->second.end())
        return;
    used->second.erase(it);
    idleParticles[effect->getName()].push_back(effect);
    effect->removeFromParent();  // also ends the finish check
}

eng::Node* GameCache::getGameCsbParticleByName(const std::string& name) {
    std::vector<eng::Node*>& idle = idleCsbEffects[name];
    while (!idle.empty()) {
        eng::Node* n = idle.front();
        idle.erase(idle.begin());
        // A node that still has a parent is passed over and leaves the idle list, but csbEffects
        // keeps it alive and it can be pushed back later.
        if (n && !n->getParent())
            return n;
    }
    if (!eng::FileUtils::get().isFileExist(name))
        return nullptr;
    eng::RefPtr<eng::Timeline> timeline;
    eng::Node* node = eng::LayoutLoader::createNodeWithTimeline(ResourceHandler::getInstance()->getData(name),
                                                                name, timeline);
    if (!node)
        return nullptr;
    node->setName(name);
    node->setUserObject(timeline.get());
    node->retain();
    csbEffects.push_back(node);
    return node;
}

void GameCache::pushToUnusedMap(eng::Node* node) {
    if (!node)
        return;
    // The node is not detached here; the caller has to do that before the next request for this
    // name, or the node is passed over. The search keeps a node pushed twice from being handed to
    // two users.
    std::vector<eng::Node*>& idle = idleCsbEffects[node->getName()];
    if (std::find(idle.begin(), idle.end(), node) == idle.end())
        idle.push_back(node);
}

size_t GameCache::getUsedParticleCount(const std::string& name) const {
    auto it = usedParticles.find(name);
    return it == usedParticles.end() ? 0 : it->second.size();
}

size_t GameCache::getIdleParticleCount(const std::string& name) const {
    auto it = idleParticles.find(name);
    return it == idleParticles.end() ? 0 : it->second.size();
}
