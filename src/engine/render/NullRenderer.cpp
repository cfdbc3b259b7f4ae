#include "engine/render/NullRenderer.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {

// A node is a renderer or a sorting group with its members; children are indices into the pool.
struct Node {
    Renderer* renderer = nullptr;
    SortingGroup* group = nullptr;
    int layer = 0, order = 0;
    std::vector<std::size_t> children;
};

struct Builder {
    std::vector<Node>& pool;

    void Visit(const SceneObject& object, std::size_t parent) {
        if (!object.ActiveInHierarchy()) return;
        std::size_t into = parent;
        if (auto* group = object.GetComponent<SortingGroup>(); group && group->Enabled()) {
            pool.push_back({nullptr, group, group->SortingLayerValue(), group->SortingOrder(), {}});
            into = pool.size() - 1;
            pool[parent].children.push_back(into);
        }
        for (auto& c : object.Components())
            if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->IsVisible()) {
                pool.push_back({r, nullptr, r->SortingLayerValue(), r->SortingOrder(), {}});
                pool[into].children.push_back(pool.size() - 1);
            }
        for (auto& child : object.Children()) Visit(*child, into);
    }
};

void Emit(std::vector<Node>& pool, std::size_t index, SortingGroup* outer, std::vector<DrawCall>& out) {
    Node& node = pool[index];
    if (node.renderer) {
        out.push_back({node.renderer, outer, node.layer, node.order});
        return;
    }
    auto& kids = node.children;
    std::stable_sort(kids.begin(), kids.end(), [&](std::size_t a, std::size_t b) {
        const Node &x = pool[a], &y = pool[b];
        return x.layer != y.layer ? x.layer < y.layer : x.order < y.order;
    });
    if (!outer) outer = node.group;
    for (std::size_t k : kids) Emit(pool, k, outer, out);
}

} // namespace

void NullRenderer::Collect(const World& world, std::vector<DrawCall>& out) {
    out.clear();
    thread_local std::vector<Node> pool;
    pool.clear();
    pool.push_back({});
    Builder builder{pool};
    for (auto& scene : world.Scenes())
        for (auto& root : scene->Roots()) builder.Visit(*root, 0);
    Emit(pool, 0, nullptr, out);
}

void NullRenderer::Render(const World& world) {
    Collect(world, frame_);
    ++frames_;
}

} // namespace engine
