/*
 * Removes the owning object once nothing but this component justifies it. Update calls IsEmpty,
 * which rejects objects with children and then counts scripts through IsScript, this component
 * among them. A parent with the same component can follow only after the child has left its child
 * count.
 */
#include "foundation/managers/DestroyedWhenEmpty.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"

namespace ZestLib {

namespace {

/// Behaviours of the app and the framework; the engine's own (renderers, texts, canvases) are no scripts.
bool IsScript(const engine::Component& c) {
    // A script already being destroyed no longer holds the object.
    if (!dynamic_cast<const engine::Behaviour*>(&c) || c.IsDestroying()) return false;
    const auto* type = engine::reflect::Registry::RuntimeType(&c);
    // A behaviour without a known type counts as a script, so doubt keeps the object.
    return !(type && type->Module() == engine::reflect::kEngineModule);
}

} // namespace

bool DestroyedWhenEmpty::IsEmpty(const engine::SceneObject& object) {
    if (object.ChildCount() > 0) return false;
    // One script is allowed because the caller's own component is counted; a second one settles
    // the answer.
    int scripts = 0;
    for (auto& c : object.Components())
        if (IsScript(*c) && ++scripts >= 2) return false;
    return true;
}

void DestroyedWhenEmpty::Update() {
    engine::SceneObject* object = Owner();
    if (!IsEmpty(*object)) return;
    // Inactive first, so searches for active objects skip it during the rest of the frame.
    object->SetActive(false);
    if (auto* world = GetWorld()) world->Destroy(object);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::DestroyedWhenEmpty) {
    type.Base<engine::Behaviour>();
}
