/*
 * Combines the group settings that apply to an object by walking from it towards the root. The
 * three static queries share ForEachGroup and differ in the callback they pass, which can end the
 * walk early. Nothing is cached, so a changed group shows in the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

namespace engine {
namespace {

// Visits the enabled groups from the object upwards until one ignores its parents; f returns false to stop.
template <class F>
void ForEachGroup(const SceneObject* object, F&& f) {
    for (const SceneObject* o = object; o; o = o->Parent()) {
        bool last = false;
        for (auto& c : o->Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->Enabled()) continue;
            if (!f(*g)) return;
            // Only the parents are cut off: other groups on this same object are still visited,
            // whatever their order.
            last = last || g->IgnoreParentGroups();
        }
        if (last) return;
    }
}

} // namespace

// Clamping here keeps the product in GroupAlpha between 0 and 1.
void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

float CanvasGroup::GroupAlpha(const SceneObject* object) {
    float alpha = 1;
    // Two groups at 0.5 give 0.25; with no enabled group the result stays 1.
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::GroupInteractable(const SceneObject* object) {
    bool ok = true;
    // The assignment is also the return value, so the walk stops at the first group that refuses
    // and ok keeps its false.
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.Interactable(); });
    return ok;
}

bool CanvasGroup::GroupBlocksRaycasts(const SceneObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.BlocksRaycasts(); });
    return ok;
}

} // namespace engine

ZS_REFLECT(engine::CanvasGroup) {
    using engine::CanvasGroup;
    type.Base<engine::Behaviour>()
        .SerializedProperty("Alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
        .SerializedProperty("Interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
        .SerializedProperty("BlocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
        .SerializedProperty("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
}
