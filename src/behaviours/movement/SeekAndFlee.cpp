/*
 * Steers in the plane with a velocity kept between frames. Update reads the positions of both
 * targets and passes them to Steer, which asks TargetPoint, and through it SafeWaypoint, where to
 * head, and then lands, brakes or accelerates. Positions travel as pointers, null meaning that
 * there is no such target. Steer changes only the values handed to it; Update writes the result to
 * the transform.
 */
#include "behaviours/movement/SeekAndFlee.h"

#include "behaviours/movement/MovementMath.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

namespace Tessel::Tidbits {

using engine::Vector2;

using movement::Xy;

namespace {

// Coasting slower than this counts as standing still; proportional braking alone would only creep
// towards zero.
constexpr float kStopSpeed = 0.00001f;

/// The point of the line through a and b nearest to p (a itself when a and b coincide).
Vector2 NearestOnLine(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 dir = b - a;
    const float len2 = dir.SqrMagnitude();
    // The projection is not clamped to the stretch between a and b. For p (3, 4), a (0, 0) and b
    // (10, 0) the factor is 30 / 100, giving (3, 0).
    return len2 == 0 ? a : a + dir * (Vector2::Dot(p - a, dir) / len2);
}

// Takes off a share of the velocity: rate 9.8 over 0.02 s leaves 80.4% of it. The direction is
// kept only while rate * dt stays below 1.
Vector2 Brake(Vector2 v, float rate, float dt) {
    return v - v * rate * dt;
}

} // namespace

Vector2 SeekAndFlee::SafeWaypoint(Vector2 self, Vector2 seek, const Vector2* threat, float b) {
    if (!threat) return seek;
    const Vector2 t = *threat;
    // A seek point inside the berth is moved outwards from the threat onto the circle of radius b.
    if (Vector2::Distance(seek, t) < b) return t + (seek - t).Normalized() * b;
    const Vector2 p = NearestOnLine(t, self, seek);
    // The detour applies when the path's nearest point to the threat is closer than the seek point
    // and inside the berth. From (0, 0) to (10, 0) with a threat at (5, 1) and b 2, that point is
    // (5, 0), and the waypoint becomes (5, -1), on the side where the path already runs.
    if (Vector2::Distance(self, p) < Vector2::Distance(self, seek) && Vector2::Distance(p, t) < b) {
        Vector2 side = p - t;
        // A path straight through the threat has no nearer side: go round it on the left.
        if (side.SqrMagnitude() == 0) side = {-(seek - self).y, (seek - self).x};
        return t + side.Normalized() * b;
    }
    return seek;
}

Vector2 SeekAndFlee::TargetPoint(Vector2 self, const Vector2* seek, const Vector2* threat) const {
    // Fleeing takes precedence over seeking. The point lies so far out that at ordinary speeds
    // Steer keeps accelerating instead of braking or landing.
    if (threat && Vector2::Distance(self, *threat) < fleeRange)
        return self + (self - *threat).Normalized() * kFleeDistance;
    if (seek) return SafeWaypoint(self, *seek, threat, kBerthFactor * fleeRange);
    // With only a distant threat the target is the object's own position, so Steer lands a moving
    // object on the spot.
    return self;
}

Vector2 SeekAndFlee::TargetPoint(Vector2 self) const {
    const engine::Transform* seekNode = seekTarget.Get();
    const engine::Transform* threatNode = fleeTarget.Get();
    const Vector2 seek = seekNode ? Xy(*seekNode) : Vector2{},
                  threat = threatNode ? Xy(*threatNode) : Vector2{};
    return TargetPoint(self, seekNode ? &seek : nullptr, threatNode ? &threat : nullptr);
}

void SeekAndFlee::Steer(Vector2& position, Vector2& v, const Vector2* seek, const Vector2* threat,
                        float dt) const {
    // With nothing to seek or flee the object coasts to rest instead of stopping dead.
    if (!seek && !threat) {
        v = v.Magnitude() < kStopSpeed ? Vector2{} : Brake(v, decelerationRate, dt);
        position += v * dt;
        return;
    }
    const Vector2 target = TargetPoint(position, seek, threat);
    const Vector2 toTarget = target - position;
    const float d = toTarget.Magnitude();
    const float speed = v.Magnitude();
    if (d < speed * dt) {
        // It would pass the target this frame: land on it.
        position = target;
        v = {};
        return;
    }
    // The braking distance grows with the square of the speed: at speed 1 and rate 9.8 it is about
    // 0.1 units.
    if (d < speed * speed / decelerationRate) {
        v = Brake(v, decelerationRate, dt);
    } else {
        // Nearer than one unit the pull weakens with the distance.
        const Vector2 direction = d < 1 ? toTarget : toTarget / d;
        v += direction * accelerationRate * dt;
        // Rescaling the whole vector caps the speed without changing the heading.
        if (v.Magnitude() > maxSpeed) v = v.Normalized() * maxSpeed;
    }
    position += v * dt;
}

void SeekAndFlee::Update() {
    engine::Transform* t = Owner()->GetTransform();
    const engine::Vector3 p = t->Position();
    Vector2 position{p.x, p.y};
    const engine::Transform* seekNode = seekTarget.Get();
    const engine::Transform* threatNode = fleeTarget.Get();
    const Vector2 seek = seekNode ? Xy(*seekNode) : Vector2{},
                  threat = threatNode ? Xy(*threatNode) : Vector2{};
    // velocity_ goes in by reference, so the next frame continues from what this step leaves in
    // it.
    Steer(position, velocity_, seekNode ? &seek : nullptr, threatNode ? &threat : nullptr,
          engine::Time::DeltaTime());
    // The transform is written only when x or y changed, and z is carried over untouched.
    if (position.x != p.x || position.y != p.y) t->SetPosition({position.x, position.y, p.z});
    currentSpeed = velocity_.Magnitude();
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::SeekAndFlee) {
    using T = Tessel::Tidbits::SeekAndFlee;
    type.Base<engine::Behaviour>()
        .Field("seekTarget", &T::seekTarget)
        .Field("fleeTarget", &T::fleeTarget)
        .Field("fleeRange", &T::fleeRange)
        .Field("accelerationRate", &T::accelerationRate)
        .Field("decelerationRate", &T::decelerationRate)
        .Field("maxSpeed", &T::maxSpeed)
        .Field("currentSpeed", &T::currentSpeed)
        .Property("CurrentVelocity", &T::CurrentVelocity)
        .Property("IsPauseable", &T::IsPauseable)
        .Method("SetTarget", &T::SetTarget)
        .Method("Pause", &T::Pause);
}

// Registers the global class with the namespaced one as its base; it has no members of its own to
// list.
ZS_REFLECT(::SeekAndFlee) {
    type.Base<Tessel::Tidbits::SeekAndFlee>();
}
