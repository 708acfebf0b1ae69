// One headless frame of a busy screen: a tree of 2,000 nodes, 500 of them animated.

#include <benchmark/benchmark.h>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace eng;

namespace {

constexpr int kNodes = 2000;
constexpr int kGroups = 40;  // children of the scene; the rest hang below them
constexpr int kAnimated = 500;

// A quarter each: endless moves, turns, fades and sequences with a callback; a part of each kind
// also runs a one-off finite action that is renewed when it ends, so starts and finishes are
// part of the measured frames.
Action* makeAction(int i, int* calls) {
    switch (i % 4) {
        case 0:
            return RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0))));
        case 1:
            return RepeatForever::create(RotateBy::create(1.f + (i % 7) * 0.1f, 360.f));
        case 2:
            return RepeatForever::create(
                Sequence::create(FadeTo::create(0.3f, 40), FadeTo::create(0.3f, 255)));
        default:
            return RepeatForever::create(
                Sequence::create(DelayTime::create(0.1f), ScaleTo::create(0.2f, 1.2f),
                                 ScaleTo::create(0.2f, 1.f), CallFunc::create([calls] { ++*calls; })));
    }
}

struct Screen {
    Scene* scene = nullptr;
    std::vector<Node*> nodes;
    int calls = 0;

    Screen() {
        Director* d = Director::getInstance();
        d->reset();
        scene = Scene::create();
        d->runWithScene(scene);
        std::vector<Node*> groups;
        for (int g = 0; g < kGroups; ++g) {
            Node* n = Node::create();
            scene->addChild(n);
            groups.push_back(n);
            nodes.push_back(n);
        }
        for (int i = kGroups; i < kNodes; ++i) {
            Node* n = Node::create();
            n->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
            groups[i % kGroups]->addChild(n);
            nodes.push_back(n);
        }
        // Spread the animated nodes over the tree.
        for (int k = 0; k < kAnimated; ++k) nodes[(k * 7) % kNodes]->runAction(makeAction(k, &calls));
    }
    ~Screen() { Director::getInstance()->reset(); }
};

void BM_DirectorTick(benchmark::State& state) {
    Screen screen;
    Director* d = Director::getInstance();
    d->advance(1.0);  // past the first starts, into steady running
    for (auto _ : state) d->tick(Director::kFixedStep);
    state.counters["actions"] = static_cast<double>(d->getActionManager().getNumberOfRunningActions());
    state.counters["callbacks"] = screen.calls;
}
BENCHMARK(BM_DirectorTick)->Unit(benchmark::kMicrosecond);

// Actions that start and finish all the time: every frame a tenth of the nodes get a short move.
void BM_DirectorTickWithTurnover(benchmark::State& state) {
    Screen screen;
    Director* d = Director::getInstance();
    d->advance(1.0);
    size_t next = 0;
    for (auto _ : state) {
        for (int k = 0; k < 50; ++k) {
            Node* n = screen.nodes[next];
            next = (next + 13) % screen.nodes.size();
            n->runAction(
                Sequence::create(MoveBy::create(0.05f, Vec2(1, 0)), MoveBy::create(0.05f, Vec2(-1, 0))));
        }
        d->tick(Director::kFixedStep);
    }
    state.counters["actions"] = static_cast<double>(d->getActionManager().getNumberOfRunningActions());
}
BENCHMARK(BM_DirectorTickWithTurnover)->Unit(benchmark::kMicrosecond);

}  // namespace
