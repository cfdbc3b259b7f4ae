/*
 * On state entry it turns the wanted value into JSON text once, then walks the active values below
 * its owner and points foundTarget at the first match's object.
 */
#include "activities/surfingzize/FindValueInChildren.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace SurfinVuvir {

void FindValueInChildren::DoEntered() {
    if (!targetValue) return;
    const std::string wanted = targetValue->Save().dump();
    for (auto* value : Owner()->GetComponentsInChildren<ZestLib::ValueBase>()) { // active objects only
        const ZestLib::Json saved = value->Save();
        // A value that saves to null never matches, even if the target saves to null too.
        if (saved.is_null() || saved.dump() != wanted) continue;
        foundTarget.Reset(value->Owner());
        return;
    }
}

} // namespace SurfinVuvir

ZS_REFLECT(SurfinVuvir::FindValueInChildren) {
    using T = SurfinVuvir::FindValueInChildren;
    type.Base<ZestLib::StateAction>().Field("targetValue", &T::targetValue).Field("foundTarget", &T::foundTarget);
}
