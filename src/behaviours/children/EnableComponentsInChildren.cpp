/*
 * Enable gathers every behaviour on the object and below it, then switches those whose class
 * matches that of the given component, which itself may sit on any object.
 */
#include "behaviours/children/EnableComponentsInChildren.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"

#include <typeinfo>
#include <vector>

void EnableComponentsInChildren::Enable(engine::Component* type, bool enable) {
    if (!type) return;
    const engine::reflect::Type* wanted = engine::reflect::Registry::RuntimeType(type);
    std::vector<engine::Behaviour*> behaviours;
    Owner()->GetComponentsInChildren(behaviours, true);
    for (engine::Behaviour* b : behaviours) {
        // With reflection data for the given class, derived classes match as well; without it,
        // typeid compares the exact runtime classes, so a derived one does not.
        const bool same = wanted ? wanted->IsAssignableFrom(engine::reflect::Registry::RuntimeType(b)) : typeid(*b) == typeid(*type);
        if (same) b->SetEnabled(enable);
    }
}

ZS_REFLECT(EnableComponentsInChildren) {
    using T = EnableComponentsInChildren;
    type.Base<engine::Behaviour>()
        .Method("EnableComponents", &T::EnableComponents)
        .Method("DisableComponents", &T::DisableComponents)
        .Method("Enable", &T::Enable);
}
