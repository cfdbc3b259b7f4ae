/*
 * Sets an object, and its descendants if asked, active or inactive on entry and remembers it in
 * activatedObject, so that leaving the state acts on that same object even if target has changed
 * since.
 */
#include "activities/surfingzize/ActivateSceneObject.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace SurfinVuvir {

namespace {

void SetActive(engine::SceneObject& o, bool on, bool recursive) {
    o.SetActive(on);
    if (recursive)
        for (auto& child : o.Children()) SetActive(*child, on, true);
}

} // namespace

void ActivateSceneObject::DoEntered() {
    engine::SceneObject* o = target ? target.Get() : Owner();
    if (!o) return;
    SetActive(*o, active, recursive);
    activatedObject.Reset(o);
}

void ActivateSceneObject::DoExited() {
    // This does not restore the state found on entry: with active true, an object that was already
    // on ends up off.
    if (resetOnExit && activatedObject) SetActive(*activatedObject, !active, recursive);
}

} // namespace SurfinVuvir

ZS_REFLECT(SurfinVuvir::ActivateSceneObject) {
    using T = SurfinVuvir::ActivateSceneObject;
    type.Base<ZestLib::StateAction>()
        .Field("target", &T::target)
        .Field("active", &T::active)
        .Field("recursive", &T::recursive)
        .Field("resetOnExit", &T::resetOnExit)
        .Field("activatedObject", &T::activatedObject);
}
