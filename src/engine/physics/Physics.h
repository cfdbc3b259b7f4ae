// Physics: the project-wide settings of the 3D simulation.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

class Object;

class Physics {
public:
    static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};
    /// m/s²; every world's next step uses it.
    static Vector3 Gravity();
    /// A gravity that is not finite is refused with an error (it would poison every body); `context` names
    /// who asked. Returns whether it was taken.
    static bool SetGravity(Vector3 gravity, const Object* context = nullptr);
    /// Back to kDefaultGravity (tests restore it).
    static void Reset();
    /// Whether each part of v is finite.
    static bool IsFinite(Vector3 v);
};

} // namespace engine
