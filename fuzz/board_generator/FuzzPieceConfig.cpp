// Feeds arbitrary text to the piece generator's configuration reader, then draws from whatever it
// accepted: no input may crash the reader or a draw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/generator/BaseCellTypeMgr.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {
class FuzzMgr : public BaseCellTypeMgr {
public:
    FuzzMgr() : BaseCellTypeMgr("FuzzMgr") {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::Random::get().seed(1);
    FuzzMgr mgr;
    mgr.initWithData(std::string(reinterpret_cast<const char*>(data), size));
    for (int score : {0, 150, 1000, 100000}) {
        mgr.getCanRandomIds(score);
        mgr.setAdsLoadState(score > 500);
        for (int left = 0; left <= 2; ++left) mgr.getForceRandomIds(score, score / 2, left);
    }
    return 0;
}
