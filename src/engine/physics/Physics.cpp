/*
 * Keeps one gravity vector for the whole process; SetGravity checks every component before
 * assigning, so a refused value leaves the previous gravity in force and Reset needs no check.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"

#include <cmath>

namespace engine {
namespace {
Vector3 gravity = Physics::kDefaultGravity;
} // namespace

bool Physics::IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3 Physics::Gravity() { return gravity; }

bool Physics::SetGravity(Vector3 g, const Object* context) {
    if (!IsFinite(g)) {
        Debug::LogError("Physics: a gravity that is not finite was refused", context);
        return false;
    }
    gravity = g;
    return true;
}

void Physics::Reset() { gravity = kDefaultGravity; }

} // namespace engine
