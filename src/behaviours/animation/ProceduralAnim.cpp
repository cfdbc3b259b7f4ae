/*
 * Turns a private clock into three values per frame and hands them to the derived class. Awake
 * settles the phase offsets, LateUpdate advances the clock and calls Evaluate, and
 * ApplyAnimationEffect writes the result to whatever the derived class animates. Evaluate changes
 * no member, so it can be asked for the values at another time without disturbing the animation.
 */
#include "behaviours/animation/ProceduralAnim.h"

#include "foundation/extensions/VectorExtensions.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"

#include <cmath>

namespace Tessel::Tidbits {

namespace {

using ZestLib::MathfExtensions;

// Speed is in radians per second: at speed 2 a full swing takes about 3.14 seconds.
float Swing(float time, float speed, float offset, float min, float max) {
    return MathfExtensions::ConvertRange(std::sin(time * speed + offset), -1, 1, min, max);
}

// The second noise coordinate keeps the three axes on different rows of the noise.
float Wiggle(float time, float speed, float offset, float row, float min, float max) {
    return MathfExtensions::ConvertRange(engine::Mathf::PerlinNoise(time * speed + offset, row), 0, 1, min, max);
}

} // namespace

// A drawn offset replaces the one set in the field; clear the axis's useRandom flag to keep a
// chosen phase. An override must call this to get the random phases.
void ProceduralAnim::Awake() {
    if (useRandomXOffset) xOffset = engine::Random::Range(0.0f, 10.0f);
    if (useRandomYOffset) yOffset = engine::Random::Range(0.0f, 10.0f);
    if (useRandomZOffset) zOffset = engine::Random::Range(0.0f, 10.0f);
}

void ProceduralAnim::Evaluate(float time, float& x, float& y, float& z) const {
    if (type == AnimType::Wiggle) {
        x = Wiggle(time, xSpeed, xOffset, 0.2f, xMin, xMax);
        y = Wiggle(time, ySpeed, yOffset, 0.5f, yMin, yMax);
        z = Wiggle(time, zSpeed, zOffset, 0.8f, zMin, zMax);
    } else {
        x = Swing(time, xSpeed, xOffset, xMin, xMax);
        y = Swing(time, ySpeed, yOffset, yMin, yMax);
        z = Swing(time, zSpeed, zOffset, zMin, zMax);
    }
    // Done last, so the y and z settings have no effect under this lock.
    if (axisLock == AxisLock::All) y = z = x;
}

void ProceduralAnim::LateUpdate() {
    if (_paused) return;
    // The clock stands still while paused, so the animation resumes where it stopped instead of
    // jumping.
    _time += engine::Time::DeltaTime();
    float x, y, z;
    Evaluate(_time, x, y, z);
    ApplyAnimationEffect(x, y, z);
}

// Reset restores the pose but not the clock, so a re-enabled animation goes on from its earlier
// phase.
void ProceduralAnim::OnDisable() {
    if (resetOnDisable) Reset();
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::AnimType) {
    using E = Tessel::Tidbits::AnimType;
    type.Enum("Swing", E::Swing).Enum("Wiggle", E::Wiggle);
}

ZS_REFLECT(Tessel::Tidbits::AxisLock) {
    using E = Tessel::Tidbits::AxisLock;
    type.Enum("None", E::None).Enum("All", E::All);
}

ZS_REFLECT(Tessel::Tidbits::ProceduralAnim) {
    using T = Tessel::Tidbits::ProceduralAnim;
    type.Base<engine::Behaviour>()
        .Field("type", &T::type)
        .Field("axisLock", &T::axisLock)
        .Field("xMin", &T::xMin)
        .Field("xMax", &T::xMax)
        .Field("xSpeed", &T::xSpeed)
        .Field("yMin", &T::yMin)
        .Field("yMax", &T::yMax)
        .Field("ySpeed", &T::ySpeed)
        .Field("zMin", &T::zMin)
        .Field("zMax", &T::zMax)
        .Field("zSpeed", &T::zSpeed)
        .Field("xOffset", &T::xOffset)
        .Field("yOffset", &T::yOffset)
        .Field("zOffset", &T::zOffset)
        .Field("useRandomXOffset", &T::useRandomXOffset)
        .Field("useRandomYOffset", &T::useRandomYOffset)
        .Field("useRandomZOffset", &T::useRandomZOffset)
        .Field("resetOnDisable", &T::resetOnDisable)
        .Method("Pause", &T::Pause)
        .Method("Reset", &T::Reset)
        .Method("ApplyAnimationEffect", &T::ApplyAnimationEffect);
}
