/*
 * Routes a click and a matching trigger contact to the same event, so listeners can't tell which
 * of them happened.
 */
#include "behaviours/movement/MusicalStar.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"

void MusicalStar::OnMouseUpAsButton() {
    ZestLib::EventExtensions::SafeInvoke(OnTriger);
}

void MusicalStar::OnTriggerEnter2D(engine::Collider2D* other) {
    // Compares the name of the collider's own object, so a renamed object stops matching.
    if (other && other->Owner()->Name() == target) ZestLib::EventExtensions::SafeInvoke(OnTriger);
}

ZS_REFLECT(MusicalStar) {
    using T = MusicalStar;
    type.Base<engine::Behaviour>().Field("target", &T::target).Field("OnTriger", &T::OnTriger);
}
