/*
 * Reports the 2D colliders under the pointer as raycast results. The screen point becomes a world
 * point, the overlap query fills hits_ under the event mask, and each collider is appended to
 * results with a depth distance measured from this object.
 */
#include "engine/events/Physics2DRaycaster.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace engine {

Physics2DRaycaster* Physics2DRaycaster::EnsureOn(SceneObject& cameraObject, bool* added) {
    auto* r = cameraObject.GetComponent<Physics2DRaycaster>();
    // Taken from the lookup before anything is added, so true means the component is new.
    if (added) *added = r == nullptr;
    return r ? r : cameraObject.AddComponent<Physics2DRaycaster>();
}

void Physics2DRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    const Vector2 world = Physics2D::ScreenToWorld(data.position);
    Physics2D::OverlapPointAll(world, hits_, eventMask_);
    const float eyeZ = Owner()->GetTransform()->Position().z;
    for (Collider2D* c : hits_) {
        RaycastResult r;
        r.object = c->Owner();
        r.module = this;
        r.worldPosition = Vector3(world.x, world.y, c->Owner()->GetTransform()->Position().z);
        // A signed difference along z, not a length: from z -10, a collider at z 2 gives 12.
        r.distance = r.worldPosition.z - eyeZ;
        r.screenPosition = data.position;
        results.push_back(r);
    }
}

} // namespace engine

ZS_REFLECT(engine::Physics2DRaycaster) {
    using engine::Physics2DRaycaster;
    type.Base<engine::BaseRaycaster>().Property("EventMask", &Physics2DRaycaster::EventMask,
                                                &Physics2DRaycaster::SetEventMask);
}
