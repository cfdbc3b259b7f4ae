// CollisionLog: writes each collision its object enters to the log, with the highest contact point.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Contacts3D.h"

namespace engine {

/// "<object> hit <other> at (x, y, z)".
class CollisionLog : public Behaviour, public ICollisionHandler3D {
public:
    void OnCollisionEnter(const Collision& collision) override;
};

} // namespace engine
