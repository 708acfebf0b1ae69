// Laying out a dialog's message (wrapped in a 540-wide box, 34 px) in the game's face with its
// fallbacks: the bidi runs, the face choice per character, the shaping and the rasterising, per
// script. Each iteration switches the label between two texts so every one is a full layout.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace {

struct Sample {
    const char* lang;
    const char* a;
    const char* b;
};
const Sample kSamples[] = {
    {"", "Restart today's challenge? Your progress will be lost.",
     "Start a new game? Your current score will be lost."},
    {"ru", "Начать сегодняшнее испытание заново? Прогресс будет потерян.",
     "Начать новую игру? Текущий счёт будет потерян."},
    {"ja", "今日のチャレンジをやり直しますか？進行状況は失われます。",
     "新しいゲームを始めますか？現在のスコアは失われます。"},
    {"ar", "هل تريد إعادة تحدي اليوم؟ سيضيع تقدّمك.", "هل تريد بدء لعبة جديدة؟ ستضيع نتيجتك الحالية."},
};

void BM_DialogTextLayout(benchmark::State& state) {
    static bool once = [] {
        eng::setLogSink([](const std::string&) {});
        eng::FileUtils::get().setAssetRoots({CORVANTA_BUILT_ASSETS});
        return true;
    }();
    (void)once;
    const Sample& s = kSamples[state.range(0)];
    eng::Label::setTextLanguage(s.lang);
    eng::Label* label = eng::Label::createWithTTF(s.a, "fonts/arialbd.ttf", 34, eng::Size(540, 200),
                                                  eng::TextHAlign::Center, eng::TextVAlign::Center);
    label->retain();
    bool flip = false;
    for (auto _ : state) {
        label->setString(flip ? s.a : s.b);
        flip = !flip;
        benchmark::DoNotOptimize(label->getLineCount());
    }
    state.SetLabel(*s.lang ? s.lang : "en");
    label->release();
}
BENCHMARK(BM_DialogTextLayout)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
