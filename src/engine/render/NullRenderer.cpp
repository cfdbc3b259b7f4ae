/*
 * Turns the scene hierarchy into a flat draw list in two steps. Builder walks the objects and
 * hangs every visible item in a tree of pooled nodes under one of two roots; Emit then sorts the
 * children level by level and writes them out depth first. Nodes refer to each other by pool
 * index, and those indices hold only within one Collect call. Render and RenderCamera fill the
 * same frame list, so each replaces the other's result.
 */
#include "engine/render/NullRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/image/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h" // Canvas holds a Ref to it

#include <algorithm>

namespace engine {
namespace {

// A node is a renderer, a graphic, a sorting group or a canvas with its members; children are indices
// into the pool. Nodes are reused from frame to frame, children lists included, so steady frames do not
// allocate.
struct Node {
    // At most one of these four is set; the two roots have none.
    Renderer* renderer = nullptr;
    Graphic* graphic = nullptr;
    SortingGroup* group = nullptr;
    Canvas* canvas = nullptr;
    // The keys this node is compared by among its siblings.
    int layer = 0, order = 0;
    std::vector<std::size_t> children;
};

// Collect adds these two before anything else, so they get indices 0 and 1. No canvas node can
// then be 0, which lets Visit use 0 for "no canvas".
constexpr std::size_t kRoot = 0, kOverlay = 1;

bool IsOverlay(const Canvas& c) {
    return c.RenderMode() == CanvasRenderMode::ScreenSpaceOverlay ||
           (c.RenderMode() == CanvasRenderMode::ScreenSpaceCamera && !c.WorldCamera());
}

struct Builder {
    std::vector<Node>& pool;
    std::size_t used = 0;

    // Returns an index, not a reference, because growing the pool may move its nodes. The children
    // list is moved out and back in so that its memory survives the reset.
    std::size_t Add() {
        if (used == pool.size()) pool.emplace_back();
        Node& n = pool[used];
        n = Node{nullptr, nullptr, nullptr, nullptr, 0, 0, std::move(n.children)};
        n.children.clear();
        return used++;
    }

    // `sorted` takes renderers and groups; `canvas` (0: none) takes graphics.
    void Visit(const SceneObject& object, std::size_t sorted, std::size_t canvas) {
        // An inactive object ends the walk for its whole subtree.
        if (!object.ActiveInHierarchy()) return;
        // The group becomes the parent for renderers on this same object as well as those below
        // it. A disabled group adds no node, so its renderers join the enclosing one.
        if (auto* group = object.GetComponent<SortingGroup>(); group && group->Enabled()) {
            const std::size_t node = Add();
            pool[node].group = group;
            pool[node].layer = group->SortingLayerValue();
            pool[node].order = group->SortingOrder();
            pool[sorted].children.push_back(node);
            sorted = node;
        }
        // A nested canvas without its own sorting adds no node, and its graphics go to the canvas
        // above.
        if (auto* c = object.GetComponent<Canvas>(); c && c->Enabled() && (!canvas || c->OverrideSorting())) {
            const std::size_t node = Add();
            pool[node].canvas = c;
            pool[node].layer = SortingLayers::ValueOf(c->SortingLayerName());
            pool[node].order = c->SortingOrder();
            // Canvases hang from a root even when they sit inside a sorting group. The root canvas
            // decides which one, so a nested canvas with its own sorting follows the mode of its
            // root.
            pool[IsOverlay(*c->RootCanvas()) ? kOverlay : kRoot].children.push_back(node);
            canvas = node;
        }
        for (auto& component : object.Components()) {
            if (auto* r = dynamic_cast<Renderer*>(component.get()); r && r->IsVisible()) {
                const std::size_t node = Add();
                pool[node].renderer = r;
                pool[node].layer = r->SortingLayerValue();
                pool[node].order = r->SortingOrder();
                pool[sorted].children.push_back(node);
            } else if (auto* g = dynamic_cast<Graphic*>(component.get());
                       g && canvas && g->IsActiveAndEnabled() && g->HasContent()) {
                const std::size_t node = Add();
                pool[node].graphic = g;
                // Graphics are not sorted by these keys; they carry the canvas's values so that
                // the draw call reports them.
                pool[node].layer = pool[canvas].layer;
                pool[node].order = pool[canvas].order;
                pool[canvas].children.push_back(node);
            }
        }
        // Both parents are passed by value, so a group or canvas found here affects this subtree
        // and not its siblings.
        for (auto& child : object.Children()) Visit(*child, sorted, canvas);
    }
};

void Emit(std::vector<Node>& pool, std::size_t index, SortingGroup* outer, Canvas* canvas, std::vector<DrawCall>& out) {
    Node& node = pool[index];
    if (node.renderer || node.graphic) {
        Component* c = node.renderer ? static_cast<Component*>(node.renderer) : node.graphic;
        out.push_back({c, node.renderer, node.graphic, outer, canvas, node.layer, node.order});
        return;
    }
    auto& kids = node.children;
    // A canvas keeps its hierarchy order; the rest sort by layer, then order.
    if (!node.canvas)
        std::stable_sort(kids.begin(), kids.end(), [&](std::size_t a, std::size_t b) {
            // Layer wins over order: layer 0, order 5 comes before layer 1, order -3. Equal keys
            // keep the order in which Visit added them.
            const Node &x = pool[a], &y = pool[b];
            return x.layer != y.layer ? x.layer < y.layer : x.order < y.order;
        });
    // Set only while still null, so items in nested groups report the outermost one.
    if (!outer) outer = node.group;
    if (node.canvas) canvas = node.canvas;
    for (std::size_t k : kids) Emit(pool, k, outer, canvas, out);
}

} // namespace

void NullRenderer::Collect(const World& world, std::vector<DrawCall>& out) {
    out.clear();
    // Kept between calls so that nodes are reused, with one pool per thread. A new Builder starts
    // counting from 0 again, overwriting the old nodes.
    thread_local std::vector<Node> pool;
    Builder builder{pool};
    builder.Add(); // kRoot
    builder.Add(); // kOverlay
    for (auto& scene : world.Scenes())
        for (auto& root : scene->Roots()) builder.Visit(*root, kRoot, 0);
    // The overlay root is written second, which places its canvases after everything else whatever
    // their layers.
    Emit(pool, kRoot, nullptr, nullptr, out);
    Emit(pool, kOverlay, nullptr, nullptr, out);
}

void NullRenderer::Render(const World& world) {
    Collect(world, frame_);
    ++frames_;
}

void NullRenderer::RenderCamera(const World& world, const Camera& camera, RenderTexture& target) {
    target.Clear(camera.BackgroundColor());
    // Replaces the list from the last Render; the frame count does not change.
    Collect(world, frame_);
}

} // namespace engine
