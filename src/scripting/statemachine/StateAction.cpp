/*
 * Carries out the ready-made state actions: one clears out an object's children, the other
 * switches behaviours of a sample's type on and off through the shared SetAll.
 */
#include "scripting/statemachine/StateAction.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"
#include "foundation/extensions/TransformExtensions.h"

#include <typeinfo>

namespace ZestLib {

void DestroyChildren::DoEntered() { TransformExtensions::DestroyChildren(target.Get()); }

void EnableBehavioursInChildren::SetAll(bool enabled) {
    engine::SceneObject* root = targetObject.Get();
    const engine::Component* sample = targetBehaviour.Get();
    // The sample supplies the type and root the place to search; with either one missing nothing
    // is switched.
    if (!root || !sample) return;
    using engine::reflect::Registry;
    const engine::reflect::Type* sampleType = Registry::RuntimeType(sample);
    for (engine::Behaviour* b : root->GetComponentsInChildren<engine::Behaviour>()) {
        // Unregistered classes can only match their own exact type.
        const bool matches = sampleType ? sampleType->IsAssignableFrom(Registry::RuntimeType(b)) : typeid(*b) == typeid(*sample);
        // No earlier setting is remembered: a behaviour that was already enabled before entry is
        // still disabled on exit. The sample itself is switched too if it lies under root.
        if (matches) b->SetEnabled(enabled);
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::StateAction) {
    using A = ZestLib::StateAction;
    type.Base<engine::Behaviour>().Method("DoEntered", &A::DoEntered).Method("DoExited", &A::DoExited);
}
ZS_REFLECT(ZestLib::DestroyChildren) { type.Base<ZestLib::StateAction>().Field("target", &ZestLib::DestroyChildren::target); }
ZS_REFLECT(ZestLib::EnableBehavioursInChildren) {
    using E = ZestLib::EnableBehavioursInChildren;
    type.Base<ZestLib::StateAction>().Field("targetObject", &E::targetObject).Field("targetBehaviour", &E::targetBehaviour);
}
