// SetTransform: puts its object at a set position, rotation and scale when told.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Tessel::Tidbits {

class SetTransform : public engine::Behaviour {
public:
    engine::Vector3 Position;
    bool IsLocalPosition = false;
    /// Degrees.
    engine::Vector3 EulerAngles;
    bool isLocalEulerAngles = false;
    engine::Vector3 Scale;

    void SetPosition();
    void SetRotation();
    /// Always the local scale.
    void SetScale();
};

} // namespace Tessel::Tidbits
