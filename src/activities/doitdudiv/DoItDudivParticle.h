// DoItDudivParticle: sparkles moved to one of a set of places and shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

class DoItDudivParticle : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> particle;
    std::vector<engine::Ref<engine::Transform>> transforms;

    /// The first particle object to place `number`'s position and local scale, activated.
    void PlayParticle(int number);
    /// Every particle object the same way.
    void PlayMultParticles(int number);

private:
    engine::Transform* Place(int number);
    void Show(engine::SceneObject* object, const engine::Transform* place);
};
