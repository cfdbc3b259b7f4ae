/*
 * Tests the position against the bounds each frame, and the first one outside ends the object.
 */
#include "behaviours/movement/DestroyWhenBeyond.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

void DestroyWhenBeyond::Update() {
    // Keeps onDestroy from being raised again while the object is already being destroyed.
    if (Owner()->IsDestroying()) return;
    const engine::Vector3 p = Owner()->GetTransform()->Position();
    // With the default bounds, x = -20 is inside and x = 20 is outside.
    const bool inside =
        p.x >= bounds.x && p.x < bounds.x + bounds.width && p.y >= bounds.y && p.y < bounds.y + bounds.height;
    if (inside) return;
    ZestLib::EventExtensions::SafeInvoke(onDestroy);
    GetWorld()->Destroy(Owner());
}

ZS_REFLECT(DestroyWhenBeyond) {
    using T = DestroyWhenBeyond;
    type.Base<engine::Behaviour>().Field("bounds", &T::bounds).Field("onDestroy", &T::onDestroy);
}
