/*
 * Offers one method without arguments for each mask mode, so that an event or a caller by name can
 * pick a mode without passing an enum value.
 */
#include "behaviours/setters/SpriteMaskInteractionSetter.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Looks the renderer up at each call and keeps no reference, so a renderer added or replaced later
// is the one that gets changed.
void Set(const engine::Component& c, engine::SpriteMaskInteraction mode) {
    if (auto* r = c.GetComponent<engine::SpriteRenderer>()) r->SetMaskInteraction(mode);
}

} // namespace

void SpriteMaskInteractionSetter::SetToNone() { Set(*this, engine::SpriteMaskInteraction::None); }
void SpriteMaskInteractionSetter::SetToInside() { Set(*this, engine::SpriteMaskInteraction::VisibleInsideMask); }
void SpriteMaskInteractionSetter::SetToOutside() { Set(*this, engine::SpriteMaskInteraction::VisibleOutsideMask); }

ZS_REFLECT(SpriteMaskInteractionSetter) {
    type.Base<engine::Behaviour>()
        .Method("SetToNone", &SpriteMaskInteractionSetter::SetToNone)
        .Method("SetToInside", &SpriteMaskInteractionSetter::SetToInside)
        .Method("SetToOutside", &SpriteMaskInteractionSetter::SetToOutside);
}
