#include "engine/render/NullRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/image/RenderTexture.h"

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

// Nodes are reused from frame to frame, children lists included, so steady frames do not allocate.
struct Builder {
    std::vector<Node>& pool;
    std::size_t used = 0;

    std::size_t Add(Renderer* renderer, SortingGroup* group, int layer, int order) {
        if (used == pool.size()) pool.emplace_back();
        Node& n = pool[used];
        n.renderer = renderer;
        n.group = group;
        n.layer = layer;
        n.order = order;
        n.children.clear();
        return used++;
    }

    void Visit(const SceneObject& object, std::size_t parent) {
        if (!object.ActiveInHierarchy()) return;
        std::size_t into = parent;
        if (auto* group = object.GetComponent<SortingGroup>(); group && group->Enabled()) {
            into = Add(nullptr, group, group->SortingLayerValue(), group->SortingOrder());
            pool[parent].children.push_back(into);
        }
        for (auto& c : object.Components())
            if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->IsVisible()) {
                const std::size_t node = Add(r, nullptr, r->SortingLayerValue(), r->SortingOrder());
                pool[into].children.push_back(node);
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
    Builder builder{pool};
    builder.Add(nullptr, nullptr, 0, 0);
    for (auto& scene : world.Scenes())
        for (auto& root : scene->Roots()) builder.Visit(*root, 0);
    Emit(pool, 0, nullptr, out);
}

void NullRenderer::Render(const World& world) {
    Collect(world, frame_);
    ++frames_;
}

} // namespace engine

namespace engine {

void NullRenderer::RenderCamera(const World& world, const Camera& camera, RenderTexture& target) {
    target.Clear(camera.BackgroundColor());
    Collect(world, frame_);
}

} // namespace engine
