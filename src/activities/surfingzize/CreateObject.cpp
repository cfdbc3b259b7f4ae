/*
 * Copies objectTemplate, under parent if there is one, when its state is entered, places the copy
 * and then activates it; without a template it logs an error and storeObject keeps the earlier
 * copy.
 */
#include "activities/surfingzize/CreateObject.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"

namespace SurfinVuvir {

void CreateObject::DoEntered() {
    if (!objectTemplate) {
        engine::Debug::LogError("CreateObject has no template to copy", this);
        return;
    }
    engine::SceneObject* copy = engine::Instantiate(objectTemplate.Get(), parent ? parent->Owner() : nullptr);
    if (!copy) return;
    if (spawnTransform) {
        copy->GetTransform()->SetPositionAndRotation(spawnTransform->Position(), spawnTransform->Rotation());
        copy->GetTransform()->SetLocalScale(spawnTransform->LocalScale());
    }
    storeObject.Reset(copy);
    // Placement and storeObject come first, so code that runs on activation finds both done. When
    // false, the copy keeps the active state it was made with.
    if (activateOnSpawn) copy->SetActive(true);
}

} // namespace SurfinVuvir

ZS_REFLECT(SurfinVuvir::CreateObject) {
    using T = SurfinVuvir::CreateObject;
    type.Base<ZestLib::StateAction>()
        .Field("objectTemplate", &T::objectTemplate)
        .Field("parent", &T::parent)
        .Field("spawnTransform", &T::spawnTransform)
        .Field("activateOnSpawn", &T::activateOnSpawn)
        .Field("storeObject", &T::storeObject);
}
