/*
 * Gathers the graphics under the pointer that lie in the raycaster's subtree and reports them back
 * to front. Raycast turns the pointer into one world point, collects the graphics that pass in
 * hits_, sorts them with DrawsBefore and appends one result each, with the rank as depth. A usable
 * canvas on the same object overrides the raycaster's own order and overlay settings.
 */
#include "engine/events/GraphicRaycaster.h"

#include "engine/events/EventHandlers.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Graphic.h"
#include "engine/transform/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h" // Canvas.h holds a handle to it

#include <algorithm>

namespace engine {
namespace {

// Counts the ancestors, so a root has depth 0; the object must not be null.
int DepthOf(const SceneObject* o) {
    int d = 0;
    for (o = o->Parent(); o; o = o->Parent())
        ++d;
    return d;
}

} // namespace

int GraphicRaycaster::SortingOrder() const {
    const Canvas* c = GetComponent<Canvas>();
    return c && c->IsActiveAndEnabled() ? c->SortingCanvas()->SortingOrder() : sortingOrder_;
}

bool GraphicRaycaster::ScreenOverlay() const {
    const Canvas* c = GetComponent<Canvas>();
    if (!c || !c->IsActiveAndEnabled()) return overlay_;
    // A camera canvas without its camera lies over the screen like an overlay.
    return c->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay ||
           (c->RenderMode() == CanvasRenderMode::ScreenSpaceCamera && !c->WorldCamera());
}

bool GraphicRaycaster::DrawsBefore(const SceneObject* a, const SceneObject* b) {
    if (a == b) return false;
    const int da0 = DepthOf(a), db0 = DepthOf(b);
    int da = da0, db = db0;
    // Bring both to the same depth; an ancestor draws before its descendants.
    while (da > db)
        a = a->Parent(), --da;
    while (db > da)
        b = b->Parent(), --db;
    // Meeting here means one object is an ancestor of the other, and the depths from before the
    // climb tell which: a parent at 2 draws before its grandchild at 4.
    if (a == b) return da0 < db0;
    // Climbs in step until the two are siblings. Separate roots share the null parent, so the loop
    // ends there too and their sibling indices decide.
    while (a->Parent() != b->Parent())
        a = a->Parent(), b = b->Parent();
    return a->GetSiblingIndex() < b->GetSiblingIndex();
}

bool GraphicRaycaster::PassesFilters(const Graphic* g, Vector2 screenPoint) const {
    for (const SceneObject* o = g->Owner(); o; o = o->Parent()) {
        for (auto& c : o->Components()) {
            auto* filter = dynamic_cast<const IRaycastFilter*>(c.get());
            if (filter && ExecuteEvents::IsListening(c.get()) && !filter->IsRaycastLocationValid(screenPoint))
                return false;
        }
        // The raycaster's own object is still tested; filters above it have no say.
        if (o == Owner()) break;
    }
    return true;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    // hits_ is scratch from the last call, while results is only appended to and keeps what it
    // already holds.
    hits_.clear();
    const Vector2 p = data.position;
    // One conversion for the whole canvas; the filters below run only for graphics under the point.
    const Vector3 world = ScreenToCanvasWorld(Owner(), p);
    for (Graphic* g : Graphic::EnabledGraphics()) {
        if (g->GetWorld() != GetWorld() || !g->RaycastTarget() || !g->Owner()->IsChildOf(Owner())) continue;
        if (g->ContainsWorldPoint(world) && PassesFilters(g, p) && CanvasGroup::GroupBlocksRaycasts(g->Owner()))
            hits_.push_back(g);
    }
    std::sort(hits_.begin(), hits_.end(),
              [](const Graphic* a, const Graphic* b) { return DrawsBefore(a->Owner(), b->Owner()); });
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        RaycastResult r;
        r.object = hits_[i]->Owner();
        r.module = this;
        // The sort puts the topmost graphic last, so with three hits it gets depth 2.
        r.depth = static_cast<int>(i);
        r.worldPosition = Vector3(p);
        r.screenPosition = p;
        results.push_back(r);
    }
}

} // namespace engine

ZS_REFLECT(engine::GraphicRaycaster) {
    using engine::GraphicRaycaster;
    type.Base<engine::BaseRaycaster>()
        .Property("SortingOrder", &GraphicRaycaster::SortingOrder, &GraphicRaycaster::SetSortingOrder)
        .Property("ScreenOverlay", &GraphicRaycaster::ScreenOverlay, &GraphicRaycaster::SetScreenOverlay);
}
