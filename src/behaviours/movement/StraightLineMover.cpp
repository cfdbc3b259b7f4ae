/*
 * Moves the object along `direction` each frame unless paused. Initialize records the start
 * position and may draw the direction; Start and Reset both run it if it has not run yet, so
 * either may come first. Play and Pause set the flag that Update checks, while Reset puts the
 * object back and can also pause it. Rewind works through the sign of baseSpeed, so it moves
 * nothing while paused.
 */
#include "behaviours/movement/StraightLineMover.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <cmath>
#include <utility>

namespace Tessel::Tidbits {

void StraightLineMover::Initialize() {
    // Calling Initialize again makes the current position the new start and, with randomDirection,
    // draws another direction.
    initialPosition_ = Owner()->GetTransform()->Position();
    if (randomDirection) {
        // fmod keeps the sign: 370 becomes 10 and -450 becomes -90. The reduced bounds are written
        // back to the public fields.
        minRandomAngle = std::fmod(minRandomAngle, 360.0f);
        maxRandomAngle = std::fmod(maxRandomAngle, 360.0f);
        // Puts the lower bound first for the draw.
        if (maxRandomAngle < minRandomAngle) std::swap(minRandomAngle, maxRandomAngle);
        // Angles run counterclockwise from the x axis: 90 degrees gives (0, 1, 0).
        const float a = engine::Random::Range(minRandomAngle, maxRandomAngle) * engine::Mathf::Deg2Rad;
        direction = engine::Vector3{std::cos(a), std::sin(a), 0}.Normalized();
    }
    initialized_ = true;
}

void StraightLineMover::Start() {
    if (!initialized_) Initialize();
    if (playOnAwake) Play();
}

void StraightLineMover::Play() {
    // A fresh draw replaces baseSpeed, including any negative value that Rewind left there.
    if (randomizeSpeed) SpeedRandomize();
    paused_ = false;
}

void StraightLineMover::SpeedRandomize() {
    baseSpeed = engine::Random::Range(minRandomSpeed, maxRandomSpeed);
}

void StraightLineMover::Reset(bool pause) {
    // Without this, a Reset before Start would move the object to a position that was never
    // recorded.
    if (!initialized_) Initialize();
    Owner()->GetTransform()->SetPosition(initialPosition_);
    // False does not resume a paused object; that takes Play or Pause(false).
    if (pause) paused_ = true;
}

void StraightLineMover::Update() {
    if (paused_) return;
    engine::Transform* t = Owner()->GetTransform();
    // `direction` is used at its full length, so (0, 2, 0) at baseSpeed 1 and multiplier 1 covers
    // 2 units per second.
    t->SetPosition(t->Position() + direction * (baseSpeed * speedMultiplier * engine::Time::DeltaTime()));
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::StraightLineMover) {
    using T = Tessel::Tidbits::StraightLineMover;
    type.Base<engine::Behaviour>()
        .Field("direction", &T::direction)
        .Field("baseSpeed", &T::baseSpeed)
        .Field("speedMultiplier", &T::speedMultiplier)
        .Field("randomDirection", &T::randomDirection)
        .Field("randomizeSpeed", &T::randomizeSpeed)
        .Field("minRandomAngle", &T::minRandomAngle)
        .Field("maxRandomAngle", &T::maxRandomAngle)
        .Field("minRandomSpeed", &T::minRandomSpeed)
        .Field("maxRandomSpeed", &T::maxRandomSpeed)
        .Field("playOnAwake", &T::playOnAwake)
        .Property("IsPaused", &T::IsPaused)
        .Method("Initialize", &T::Initialize)
        .Method("Play", &T::Play)
        .Method("Pause", static_cast<void (T::*)()>(&T::Pause))
        .Method("Pause", static_cast<void (T::*)(bool)>(&T::Pause))
        .Method("Reset", &T::Reset)
        .Method("Rewind", static_cast<void (T::*)()>(&T::Rewind))
        .Method("Rewind", static_cast<void (T::*)(float)>(&T::Rewind))
        .Method("SpeedRandomize", &T::SpeedRandomize)
        .Method("AdjustSpeedByFactor", &T::AdjustSpeedByFactor)
        .Method("SetMinSpeeedMultiplier", &T::SetMinSpeeedMultiplier);
}
