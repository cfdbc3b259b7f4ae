// World-space reads of a UI-sized tree: cached frames, and frames after the root moved.
#include "engine/core/World.h"
#include "engine/transform/RectTransform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A root with `fan` children per node, `depth` levels: the shape of a busy screen of widgets.
struct Tree {
    Tree(int fan, int depth) {
        root = world.CreateObject("root")->AddComponent<engine::RectTransform>();
        Grow(root, fan, depth);
    }
    void Grow(engine::Transform* parent, int fan, int depth) {
        if (depth == 0) return;
        for (int i = 0; i < fan; ++i) {
            auto* rt = world.CreateObject("n", parent->Owner())->AddComponent<engine::RectTransform>();
            rt->SetAnchoredPosition({static_cast<float>(i), 1});
            rt->SetLocalScale({1.01f, 1.01f, 1});
            nodes.push_back(rt);
            Grow(rt, fan, depth - 1);
        }
    }
    engine::World world;
    engine::RectTransform* root;
    std::vector<engine::RectTransform*> nodes;
};

void BM_ReadCachedWorldCorners(benchmark::State& state) {
    Tree t(4, 4); // 340 nodes
    for (auto _ : state)
        for (auto* n : t.nodes) benchmark::DoNotOptimize(n->GetWorldCorners());
    state.SetItemsProcessed(state.iterations() * static_cast<long>(t.nodes.size()));
}
BENCHMARK(BM_ReadCachedWorldCorners);

void BM_MoveRootThenReadAll(benchmark::State& state) {
    Tree t(4, 4);
    float x = 0;
    for (auto _ : state) {
        t.root->SetAnchoredPosition({x += 1, 0});
        for (auto* n : t.nodes) benchmark::DoNotOptimize(n->Position());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(t.nodes.size()));
}
BENCHMARK(BM_MoveRootThenReadAll);

} // namespace
