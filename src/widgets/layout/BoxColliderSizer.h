// BoxColliderSizer: a 2D box collider kept the size of its sprite as drawn.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Colliders2D.h"
#include "engine/render/SpriteRenderer.h"

namespace ZestLib {

class BoxColliderSizer : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<engine::BoxCollider2D> _collider;
};

} // namespace ZestLib
