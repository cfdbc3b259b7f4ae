/*
 * Gives one colour to each mesh in the list on state entry and, with everyFrame set, again on each
 * update, skipping empty references.
 */
#include "activities/surfingzize/SetSpriteMeshInstanceColors.h"

#include "engine/reflect/Reflect.h"

namespace SurfinVuvir {

void SetSpriteMeshInstanceColors::Apply() {
    for (auto& mesh : spriteMeshInstances)
        if (mesh) mesh->SetColor(color);
}

} // namespace SurfinVuvir

ZS_REFLECT(SurfinVuvir::SetSpriteMeshInstanceColors) {
    using T = SurfinVuvir::SetSpriteMeshInstanceColors;
    type.Base<ZestLib::StateAction>()
        .Field("spriteMeshInstances", &T::spriteMeshInstances)
        .Field("color", &T::color)
        .Field("everyFrame", &T::everyFrame);
}
