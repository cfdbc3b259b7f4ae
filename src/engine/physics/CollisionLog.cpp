/*
 * Formats each collision-enter message into one log line with two-decimal coordinates; a touch
 * without points logs the origin, and one without an other collider logs "?" as the name.
 */
#include "engine/physics/CollisionLog.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <fmt/format.h>

namespace engine {

void CollisionLog::OnCollisionEnter(const Collision& collision) {
    const Vector3 p = collision.HighestContactPoint();
    Debug::Log(fmt::format("{} hit {} at ({:.2f}, {:.2f}, {:.2f})", Owner()->Name(),
                           collision.Object() ? collision.Object()->Name() : "?", p.x, p.y, p.z),
               this);
}

} // namespace engine

ZS_REFLECT(engine::CollisionLog) { type.Base<engine::Behaviour>(); }
