// Physics2D: the collider registry seams and the query settings.
#include "engine/physics/Physics2D.h"

#include "engine/camera/Camera.h"
#include "engine/core/Guard.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/MouseMessages.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <vector>

namespace engine {
namespace {

// Both values are shared by the whole process rather than kept per world, so they stay set when
// the current world changes.
bool hitTriggers = true;
Physics2D::ScreenToWorldFn screenToWorld = nullptr;

} // namespace

// The collider must already belong to a world, since the world pointer is dereferenced without a
// test.
void Physics2D::Register(Collider2D* collider) {
    World* world = collider->GetWorld();
    MouseMessages::Ensure(*world);
    PhysicsWorld2D::Get(world).AddCollider(collider);
}

void Physics2D::Unregister(Collider2D* collider) {
    // Find may give null where Get in Register gives a reference, so a world without a simulation
    // has nothing to remove.
    auto* physics = PhysicsWorld2D::Find(collider->GetWorld());
    if (!physics) return;
    physics->RemoveCollider(collider);
    // Counted after the removal, so the last collider leaving gives 0 and a press still held then
    // sends no drag or up message.
    if (physics->ColliderCount() == 0)
        MouseMessages::ForgetPress(*collider->GetWorld());
}

bool Physics2D::QueriesHitTriggers() {
    return hitTriggers;
}
void Physics2D::SetQueriesHitTriggers(bool on) {
    hitTriggers = on;
}
// Passing null brings back the main camera's conversion.
void Physics2D::SetScreenToWorld(ScreenToWorldFn fn) {
    screenToWorld = fn;
}
Vector2 Physics2D::ScreenToWorld(Vector2 screen) {
    if (screenToWorld) return screenToWorld(screen);
    if (const Camera* cam = Camera::Main()) return Vector2(cam->ScreenToWorldPoint(Vector3(screen)));
    return screen;
}

} // namespace engine

ZS_REFLECT(engine::RaycastHit2D) {
    using engine::RaycastHit2D;
    type.Field("collider", &RaycastHit2D::collider)
        .Field("point", &RaycastHit2D::point)
        .Field("normal", &RaycastHit2D::normal)
        .Field("distance", &RaycastHit2D::distance)
        .Field("fraction", &RaycastHit2D::fraction);
}

ZS_REFLECT(engine::Physics2D) {
    using engine::Physics2D;
    // Pointers to functions carry no default arguments, so the header's defaults for distance and
    // layerMask are not part of what is registered here.
    type.StaticField("AllLayers", &Physics2D::kAllLayers)
        .Method("OverlapPoint", &Physics2D::OverlapPoint)
        .Method("Raycast", &Physics2D::Raycast)
        .Property("QueriesHitTriggers", &Physics2D::QueriesHitTriggers, &Physics2D::SetQueriesHitTriggers);
}
