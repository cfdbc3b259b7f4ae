/*
 * Spread gives each active child an outward velocity and sets a countdown; Update moves those
 * children until it runs out, then forgets them. Children added or activated after Spread stay
 * still until the next call.
 */
#include "behaviours/animation/ShatterSpread.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace Tessel::Tidbits {

void ShatterSpread::Spread() {
    movers_.clear();
    for (const auto& child : Owner()->Children()) {
        if (!child->ActiveSelf()) continue;
        engine::Transform* t = child->GetTransform();
        // The offset in the plane gives the direction: a child at (3, 4) has length 5, so at speed
        // 1.5 its velocity is (0.9, 1.2).
        engine::Vector3 away = t->LocalPosition();
        away.z = 0;
        const float length = away.Magnitude();
        // A piece on the centre goes straight up.
        const engine::Vector3 direction = length > 1e-4f ? away * (1 / length) : engine::Vector3{0, 1, 0};
        movers_.push_back({t, direction * speed});
    }
    left_ = seconds;
}

void ShatterSpread::Update() {
    if (left_ <= 0) return;
    const float dt = engine::Time::DeltaTime();
    left_ -= dt;
    for (Mover& m : movers_) {
        engine::Transform* t = m.transform.Get();
        // A piece whose transform is gone is skipped while the others keep moving.
        if (!t) continue;
        m.velocity.y -= gravity * dt;
        t->SetLocalPosition(t->LocalPosition() + m.velocity * dt);
    }
    if (left_ <= 0) movers_.clear();
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::ShatterSpread) {
    using T = Tessel::Tidbits::ShatterSpread;
    type.Base<engine::Behaviour>()
        .Field("speed", &T::speed)
        .Field("gravity", &T::gravity)
        .Field("seconds", &T::seconds)
        .Property("IsSpreading", &T::IsSpreading)
        .Method("Spread", &T::Spread);
}
