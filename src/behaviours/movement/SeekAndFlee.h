// SeekAndFlee: 2D steering of the transform towards a target with bounded acceleration and speed, braking to
// land on it, giving a threat a wide berth and running straight away from it when it comes too close.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/transform/Transform.h"

namespace Tessel::Tidbits {

class SeekAndFlee : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> seekTarget;
    engine::Ref<engine::Transform> fleeTarget;
    /// Closer than this to the threat: flee. While seeking, the berth kept round it is 1.2 × this.
    float fleeRange = 0;
    /// Units per second squared.
    float accelerationRate = 9.8f;
    /// Braking in proportion to the velocity, per second.
    float decelerationRate = 9.8f;
    float maxSpeed = 1;
    /// Length of the velocity, refreshed each frame.
    float currentSpeed = 0;

    static constexpr float kBerthFactor = 1.2f;
    static constexpr float kFleeDistance = 10000;

    void SetTarget(engine::Transform* newTarget) { seekTarget = newTarget; }
    engine::Vector2 CurrentVelocity() const { return velocity_; }
    /// Disables the component, keeping its velocity; false enables it again.
    void Pause(bool pause) { SetEnabled(!pause); }
    bool IsPauseable() const { return Enabled(); }

    /// Where it steers from `self` towards the seek point past the threat (either may be absent; x and y
    /// only).
    engine::Vector2 TargetPoint(engine::Vector2 self, const engine::Vector2* seek,
                                const engine::Vector2* threat) const;
    /// The same from the targets' current positions.
    engine::Vector2 TargetPoint(engine::Vector2 self) const;
    /// The seek target, or a point on the berth of radius b round the threat when the way there passes
    /// too close to it.
    static engine::Vector2 SafeWaypoint(engine::Vector2 self, engine::Vector2 seek,
                                        const engine::Vector2* threat, float b);
    /// One steering step of dt seconds from `position` with velocity `v` (both changed in place), with this
    /// component's rates; the per-frame step over the targets' positions.
    void Steer(engine::Vector2& position, engine::Vector2& v, const engine::Vector2* seek,
               const engine::Vector2* threat, float dt) const;

protected:
    void Update() override;

private:
    engine::Vector2 velocity_;
};

} // namespace Tessel::Tidbits

/// The same steering under its second name, as flying creatures place it.
class SeekAndFlee : public Tessel::Tidbits::SeekAndFlee {};
