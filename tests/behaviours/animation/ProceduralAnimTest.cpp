// Procedural animation driven frame by frame: the per-axis curves, the axis lock, pausing, the pose kept for
// Reset, the sprite colour pulses and the two wake-up components.
#include "behaviours/animation/AlphaAnim.h"
#include "behaviours/animation/AwakeEvent.h"
#include "behaviours/animation/HueAnim.h"
#include "behaviours/animation/InactiveOnAwake.h"
#include "behaviours/animation/PositionAnim.h"
#include "behaviours/animation/RotationAnim.h"
#include "behaviours/animation/ScaleAnim.h"

#include "support/TestWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessel::Tidbits;
using engine::Vector3;
using testing_support::TestWorld;

namespace {

// Steps animated objects by a fixed frame time, so that poses and colours can be compared with the
// curve formulas computed in the tests. AddAnim places an object and then wakes an animation on
// it, and Ranges gives its three axes one range and speed. Settings written after that replace the
// ones the component woke with; tests that need a setting in place before waking add the component
// to an inactive object and activate it afterwards.
constexpr double kDt = 0.02;

// The position is set before the component is added, because the component keeps the pose it wakes
// with as the origin for relative movement.
template <class Anim>
Anim* AddAnim(TestWorld& world, Vector3 start = {}) {
    auto* object = world.Create("Animated");
    object->GetTransform()->SetLocalPosition(start);
    auto* anim = object->AddComponent<Anim>();
    return anim;
}

// Equal min and max pin the value whatever the curve does, while a speed of 0 freezes the curve at
// its offset.
void Ranges(ProceduralAnim* a, float min, float max, float speed) {
    a->xMin = a->yMin = a->zMin = min;
    a->xMax = a->yMax = a->zMax = max;
    a->xSpeed = a->ySpeed = a->zSpeed = speed;
}

Vector3 Local(const engine::Component* c) { return c->Owner()->GetTransform()->LocalPosition(); }

} // namespace

TEST(ProceduralAnim, AxisLockAllCopiesXIntoYAndZForBothCurves) {
    for (AnimType kind : {AnimType::Swing, AnimType::Wiggle}) {
        TestWorld world;
        auto* anim = AddAnim<PositionAnim>(world);
        anim->type = kind;
        anim->axisLock = AxisLock::All;
        anim->xMin = -2, anim->xMax = 3, anim->xSpeed = 1.7f;
        // The y and z ranges lie wholly outside x's -2 to 3, so an axis still using its own range
        // would fail the equality below.
        anim->yMin = 10, anim->yMax = 20, anim->ySpeed = 5;
        anim->zMin = -9, anim->zMax = -8, anim->zSpeed = 0.3f;
        for (int frame = 0; frame < 30; ++frame) {
            world.Step(kDt);
            const Vector3 p = Local(anim);
            ASSERT_FLOAT_EQ(p.y, p.x);
            ASSERT_FLOAT_EQ(p.z, p.x);
            ASSERT_GE(p.x, -2.0f);
            ASSERT_LE(p.x, 3.0f);
        }
    }
}

TEST(ProceduralAnim, SpeedsOfZeroHoldTheValuesTheOffsetsGive) {
    for (AnimType kind : {AnimType::Swing, AnimType::Wiggle}) {
        TestWorld world;
        auto* anim = AddAnim<PositionAnim>(world);
        anim->type = kind;
        Ranges(anim, 1, 5, 0);
        // Written after the component woke, so these replace the offsets drawn at random on
        // waking.
        anim->xOffset = 0.5f, anim->yOffset = 2.25f, anim->zOffset = 7.75f;
        // Swing maps the sine from -1..1 to 0..1 and then onto the range: offset 0.5 gives sin
        // 0.479, then 0.740, then 1 + 0.740 * 4 = 3.959. Wiggle scales a noise sample in the same
        // way; the row differs per axis (0.2, 0.5, 0.8), so axes with equal offsets would still
        // move apart.
        const auto expect = [&](float offset, float row) {
            return kind == AnimType::Swing ? 1 + (std::sin(offset) + 1) / 2 * 4
                                           : 1 + engine::Mathf::PerlinNoise(offset, row) * 4;
        };
        for (int frame = 0; frame < 20; ++frame) {
            world.Step(kDt);
            const Vector3 p = Local(anim);
            ASSERT_NEAR(p.x, expect(0.5f, 0.2f), 1e-5);
            ASSERT_NEAR(p.y, expect(2.25f, 0.5f), 1e-5);
            ASSERT_NEAR(p.z, expect(7.75f, 0.8f), 1e-5);
        }
    }
}

TEST(ProceduralAnim, OffsetsAreDrawnBetweenZeroAndTenWhenTheirFlagsAreSet) {
    TestWorld world;
    auto* object = world.Create("Animated");
    // The object sleeps while the flag is cleared, because the offsets are drawn when it wakes; on
    // an active object the flag would come too late.
    object->SetActive(false);
    auto* anim = object->AddComponent<PositionAnim>();
    anim->useRandomYOffset = false;
    anim->yOffset = 42;
    object->SetActive(true);
    EXPECT_GE(anim->xOffset, 0.0f);
    EXPECT_LE(anim->xOffset, 10.0f);
    EXPECT_GE(anim->zOffset, 0.0f);
    EXPECT_LE(anim->zOffset, 10.0f);
    // 42 lies outside the drawn range of 0 to 10, so finding it unchanged shows that no draw took
    // place.
    EXPECT_FLOAT_EQ(anim->yOffset, 42);
}

TEST(PositionAnim, WithRangesOfZeroRelativeStaysAndAbsoluteGoesToTheOrigin) {
    for (bool relative : {true, false}) {
        TestWorld world;
        const Vector3 start{3, -4, 1.5f};
        auto* anim = AddAnim<PositionAnim>(world, start);
        anim->animateRelativeToOriginalPosition = relative;
        // The curve now yields 0 on the three axes. Added to the start that leaves (3, -4, 1.5);
        // written as an absolute position it gives the origin.
        Ranges(anim, 0, 0, 2);
        world.Steps(5, kDt);
        const Vector3 expected = relative ? start : Vector3{};
        EXPECT_EQ(Local(anim), expected) << "relative " << relative;
    }
}

TEST(ProceduralAnim, APauseStopsTheClockAndResumesWithoutAJump) {
    TestWorld world;
    auto* anim = AddAnim<PositionAnim>(world);
    Ranges(anim, -1, 1, 3);
    // With offsets of 0 and the range -1 to 1 the swing reduces to sin(clock * 3), the form
    // compared after the pause.
    anim->xOffset = anim->yOffset = anim->zOffset = 0;
    world.Steps(10, kDt);
    const float clock = anim->Clock();
    const Vector3 held = Local(anim);
    anim->Pause(true);
    // Fifty frames of 0.02 are a full second, far more than the single frame by which the clock
    // may differ at the end.
    world.Steps(50, kDt);
    EXPECT_FLOAT_EQ(anim->Clock(), clock);
    EXPECT_EQ(Local(anim), held);
    anim->Pause(false);
    world.Step(kDt);
    // The next value is one frame further along the curve, not the 50 frames of the pause.
    EXPECT_NEAR(Local(anim).x, std::sin((clock + static_cast<float>(kDt)) * 3), 1e-5);
    EXPECT_NEAR(anim->Clock(), clock + kDt, 1e-6);
}

TEST(RotationAnim, SetsAbsoluteAnglesAndResetBringsBackTheRotationItWokeWith) {
    TestWorld world;
    auto* object = world.Create("Turned");
    const engine::Quaternion start = engine::Quaternion::Euler({0, 0, 35});
    object->GetTransform()->SetLocalRotation(start);
    auto* anim = object->AddComponent<RotationAnim>();
    // Ranges of 0 force the angles to zero, so the 35 degrees of the start must vanish while the
    // animation runs.
    Ranges(anim, 0, 0, 4);
    world.Steps(3, kDt);
    const engine::Quaternion running = object->GetTransform()->LocalRotation();
    EXPECT_NEAR(engine::Quaternion::Angle(running, engine::Quaternion::Identity()), 0, 1e-3);
    // Compared without a step in between, since the next frame would write the animated angles
    // again.
    anim->Reset();
    EXPECT_NEAR(engine::Quaternion::Angle(object->GetTransform()->LocalRotation(), start), 0, 1e-3);

    // Euler angles in degrees, on another object as target.
    auto* other = world.Create("Target");
    anim->target = other->GetTransform();
    // Only z leaves 0, so the new target turns a quarter about z while x and y stay flat.
    anim->zMin = anim->zMax = 90;
    world.Step(kDt);
    EXPECT_NEAR(other->GetTransform()->LocalEulerAngles().z, 90, 1e-3);
}

TEST(ProceduralAnim, ResetOnDisableRestoresTheStartingPoseOnlyWhenAsked) {
    for (bool reset : {true, false}) {
        TestWorld world;
        auto* object = world.Create("Scaled");
        object->GetTransform()->SetLocalScale({2, 2, 2});
        auto* anim = object->AddComponent<ScaleAnim>();
        anim->resetOnDisable = reset;
        Ranges(anim, 0.5f, 0.5f, 1);
        world.Steps(3, kDt);
        // The scale is written as it is, not multiplied with the starting 2, which would have
        // given 1.
        EXPECT_EQ(object->GetTransform()->LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
        // The restoring happens inside this call, as no frame is stepped before the scale is read.
        anim->SetEnabled(false);
        EXPECT_EQ(object->GetTransform()->LocalScale(), reset ? Vector3(2, 2, 2) : Vector3(0.5f, 0.5f, 0.5f));
    }
}

TEST(ColourAnims, AlphaPulsesOpacityAndHueCyclesAFullyOpaqueColour) {
    TestWorld world;
    auto* glow = world.Create("Glow");
    auto* glowSprite = glow->AddComponent<engine::SpriteRenderer>();
    glowSprite->SetColor({0.2f, 0.4f, 0.6f, 1});
    auto* alpha = glow->AddComponent<AlphaAnim>();
    // At speed 5 a swing lasts 2 * pi / 5, about 1.26 seconds. The 120 frames cover 2.4 seconds,
    // so both ends of the range are passed whatever the offset.
    alpha->min = 0.25f, alpha->max = 0.75f, alpha->xSpeed = 5;

    auto* rainbow = world.Create("Rainbow");
    auto* rainbowSprite = rainbow->AddComponent<engine::SpriteRenderer>();
    rainbowSprite->SetColor({1, 0, 0, 0.5f}); // hue 0, saturation 1, value 1, half transparent
    auto* hue = rainbow->AddComponent<HueAnim>();
    hue->min = 0, hue->max = 0.5f, hue->xSpeed = 2;

    auto* bare = world.Create("Bare")->AddComponent<HueAnim>(); // no sprite: nothing happens
    bare->max = 1;

    // Started at the wrong ends on purpose, so that the first frame replaces both.
    float seenMin = 1, seenMax = 0;
    for (int frame = 0; frame < 120; ++frame) {
        world.Step(kDt);
        const engine::Color g = glowSprite->GetColor();
        ASSERT_FLOAT_EQ(g.r, 0.2f);
        ASSERT_FLOAT_EQ(g.b, 0.6f);
        ASSERT_GE(g.a, 0.25f - 1e-6f);
        ASSERT_LE(g.a, 0.75f + 1e-6f);
        seenMin = std::min(seenMin, g.a), seenMax = std::max(seenMax, g.a);

        const engine::Color c = rainbowSprite->GetColor();
        // The sprite started at an opacity of 0.5; the hue animation writes 1 over it.
        ASSERT_FLOAT_EQ(c.a, 1);
        float h, s, v;
        engine::Color::RGBToHSV(c, h, s, v);
        const float t = static_cast<float>(engine::Time::TimeSinceStart());
        // The range 0 to 0.5 turns (sin + 1) / 2 into (sin + 1) / 4. The hue follows the engine's
        // time since start: at time 0 it would be 0.25.
        ASSERT_NEAR(h, (std::sin(t * 2) + 1) / 4, 2e-3);
        ASSERT_NEAR(s, 1, 1e-4);
        ASSERT_NEAR(v, 1, 1e-4);
    }
    EXPECT_LT(seenMin, 0.3f);
    EXPECT_GT(seenMax, 0.7f);
}

TEST(WakeUp, AwakeEventRaisesOnWakeAndInactiveOnAwakeHidesItsObject) {
    TestWorld world;
    auto* holder = world.Create("Waker");
    // Kept inactive so that the listener can be attached before the component wakes; on an active
    // object the event would be raised before anyone listened.
    holder->SetActive(false);
    auto* awake = holder->AddComponent<AwakeEvent>();
    int raised = 0;
    awake->onAwake.AddListener([&] { ++raised; });
    EXPECT_EQ(raised, 0);
    holder->SetActive(true);
    EXPECT_EQ(raised, 1);
    // Waking happens once in a component's life, so switching the object off and on again must not
    // raise the event a second time.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_EQ(raised, 1);

    auto* hidden = world.Create("Hidden");
    // The object is active here, so the component wakes within this call and the object is already
    // hidden when it returns.
    hidden->AddComponent<InactiveOnAwake>();
    EXPECT_FALSE(hidden->ActiveSelf());
}
