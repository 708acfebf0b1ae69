#pragma once
// The process-wide pool of squares (and of the jewel-fall textures of the blast effect), so that
// clearing lines reuses nodes instead of creating and destroying them every move.

#include <map>
#include <string>
#include <vector>

#include "board/Pos.h"
#include "engine/Geometry.h"

namespace eng {
class Node;
class ParticleSystem;
class Texture2D;
}  // namespace eng
class Grid;

class GameCache {
public:
    static GameCache* getInstance();
    // Drops the instance (and everything pooled); the next getInstance starts empty.
    static void destroyInstance();

    // Loads the seven jewel-fall pictures into one sheet (so a blast's falling jewels of every colour
    // draw in one batch); the game screens call it when they start.
    void init();
    // A square from the pool, set up as asked, or a new one when none is free.
    Grid* getGrid(int fileNum, bool isStar, int retainTimes, CELL_TYPE kind, int activityCode);
    // Takes a square back (if it was handed out) and detaches it. Null is ignored.
    void pushGrid(Grid* grid);
    // An idle effect of that particle file, or a new one kept alive by the pool; null when the
    // file does not exist. It returns to the idle list by itself once its particles are gone.
    eng::ParticleSystem* getGameParticleByName(const std::string& name);
    // Stops the effect and, if it was handed out under its name, makes it idle again (detached).
    void gameParticleFinishCallback(eng::ParticleSystem* effect);
    // An idle timeline effect of that layout file, or a new one built from the file (its timeline
    // is the node's user object); null when the file does not exist or does not build.
    eng::Node* getGameCsbParticleByName(const std::string& name);
    // Makes a timeline effect idle again under its name.
    void pushToUnusedMap(eng::Node* node);
    // The texture holding the jewel-fall picture of colour 1..7 (the shared sheet), or null.
    eng::Texture2D* getJewelfall(int colour) const;
    // That picture's rectangle in it, in texels from the top-left (empty when there is none).
    eng::Rect getJewelfallRect(int colour) const;
    // Lets go of everything pooled (the game screen does it when it leaves): idle squares and
    // effects are freed, ones still shown by a node stay with that node, effects on screen are
    // taken off. The pool starts empty afterwards; init() loads the jewel-fall textures again.
    void releaseAll();

    const std::vector<Grid*>& getUsedGirds() const { return usedGirds; }
    const std::vector<Grid*>& getIdleGirds() const { return idleGirds; }
    size_t getUsedParticleCount(const std::string& name) const;
    size_t getIdleParticleCount(const std::string& name) const;

private:
    GameCache() = default;
    ~GameCache();

    std::vector<Grid*> usedGirds;  // retained
    std::vector<Grid*> idleGirds;  // retained
    struct JewelFall {
        eng::Texture2D* texture;  // retained
        eng::Rect rect;
    };
    std::map<int, JewelFall> jewelFalls;
    std::map<std::string, std::vector<eng::ParticleSystem*>> usedParticles;  // retained
    std::map<std::string, std::vector<eng::ParticleSystem*>> idleParticles;  // retained
    std::map<std::string, std::vector<eng::Node*>> idleCsbEffects;           // retained
    std::vector<eng::Node*> csbEffects;  // every timeline effect the pool made, retained
};
