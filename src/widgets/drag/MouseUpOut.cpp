/*
 * On a mouse release, compares the object that owns the 2D collider under the pointer with this
 * one and raises the event when they differ or nothing is hit.
 */
#include "widgets/drag/MouseUpOut.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/events/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"

void MouseUpOut::OnMouseUp() {
    if (!Enabled()) return;
    if (const engine::EventSystem* events = engine::EventSystem::Current(); events && events->CurrentSelectedObject()) return;
    const engine::Collider2D* hit = engine::Physics2D::OverlapPoint(engine::Physics2D::ScreenToWorld(engine::Input::MousePosition()));
    // Owners are compared exactly, so a hit on a child object's collider also counts as outside.
    if (!hit || hit->Owner() != Owner()) ZestLib::EventExtensions::SafeInvoke(onOutPointerUp, Owner());
}

ZS_REFLECT(MouseUpOut) {
    type.Base<engine::Behaviour>().Field("onOutPointerUp", &MouseUpOut::onOutPointerUp);
}
