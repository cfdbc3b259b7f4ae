/*
 * Looks up the sprite renderer and box collider once on waking, then copies the width and height
 * of the drawn world box to the collider.
 */
#include "widgets/layout/BoxColliderSizer.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace ZestLib {

void BoxColliderSizer::Awake() {
    _renderer = GetComponent<engine::SpriteRenderer>();
    _collider = GetComponent<engine::BoxCollider2D>();
}

void BoxColliderSizer::Update() {
    auto* renderer = _renderer.Get();
    auto* collider = _collider.Get();
    if (!renderer || !collider) return;
    const engine::Vector3 size = renderer->WorldBounds().Size();
    const engine::Vector2 wanted{size.x, size.y};
    // Written only on a change, so a steady sprite costs one comparison.
    if (collider->Size() != wanted) collider->SetSize(wanted);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::BoxColliderSizer) { type.Base<engine::Behaviour>(); }
