/*
 * One action refreshes a single binding on state entry; the other gathers its target's bindings in
 * Awake and refreshes that list on entry.
 */
#include "activities/surfingzize/RefreshBinding.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace SurfinVuvir {

void RefreshBinding::DoEntered() {
    if (binding) binding->Refresh();
}

void RefreshTargetBindings::Awake() {
    // Entries already in this reflected list are dropped, and without a target it stays empty.
    // Bindings added to the target later are not picked up.
    bindings.clear();
    if (target)
        for (auto* b : target->GetComponents<ZestLib::Binding>()) bindings.emplace_back(b);
}

void RefreshTargetBindings::DoEntered() {
    for (auto& b : bindings)
        if (b) b->Refresh();
}

} // namespace SurfinVuvir

ZS_REFLECT(SurfinVuvir::RefreshBinding) {
    type.Base<ZestLib::StateAction>().Field("binding", &SurfinVuvir::RefreshBinding::binding);
}

ZS_REFLECT(SurfinVuvir::RefreshTargetBindings) {
    using T = SurfinVuvir::RefreshTargetBindings;
    type.Base<ZestLib::StateAction>().Field("target", &T::target).Field("bindings", &T::bindings);
}
