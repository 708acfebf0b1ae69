// Feeds arbitrary text to the saved classic game reader: no input may crash it, the three tray lists
// must keep one length of at most three, and a game read back must survive being written out and
// read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/GameData.h"
#include "engine/Log.h"
#include "game/GameLayerData.h"

namespace {
void checkTray(const GameLayerData* d) {
    const size_t n = d->getSavedNextTypes().size();
    if (n > GameLayerData::kSlotCount || d->getSavedNextFileNums().size() != n ||
        d->getSavedNextStars().size() != n)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    GameLayerData* d = GameLayerData::getIntance();
    d->readGameInfoText(std::string(reinterpret_cast<const char*>(data), size));
    checkTray(d);
    d->hasGameSaveStatus();
    for (int r = -1; r <= 10; ++r)
        for (int c = -1; c <= 10; ++c) d->getSavedFileNum(r, c);

    // Whatever score was read goes out through the writer (no board or tray registered) and back.
    GameData::getInstance()->setCurScoreNum(d->getSavedGameScore());
    const std::string text = d->buildGameInfoText();
    if (!d->readGameInfoText(text))
        std::abort();
    if (d->getSavedGameScore() != GameData::getInstance()->getCurScoreNum() ||
        !d->getSavedNextTypes().empty())
        std::abort();
    return 0;
}
