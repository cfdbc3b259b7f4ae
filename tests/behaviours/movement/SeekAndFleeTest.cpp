// SeekAndFlee driven frame by frame: straight runs, curving round a threat, stopping at the berth, the
// speed and braking figures, exact landing and gliding to a halt.
#include "behaviours/movement/SeekAndFlee.h"

#include "support/TestWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Type.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::Vector2;
using engine::Vector3;
using testing_support::TestWorld;

namespace {

// Times built from this step, such as i * kDt, carry no rounding error, so tolerances can be as
// tight as one step.
constexpr double kDt = 1.0 / 128; // exact in binary

// The initialisers depend on declaration order: world comes first because the objects are made
// from it, and flyer comes before seek, which is added to it.
struct Steering {
    TestWorld world;
    engine::SceneObject* flyer = world.Create("Flyer");
    engine::SceneObject* target = world.Create("Target");
    engine::SceneObject* threat = world.Create("Threat");
    Tessel::Tidbits::SeekAndFlee* seek = flyer->AddComponent<Tessel::Tidbits::SeekAndFlee>();

    Steering(Vector3 from, Vector3 to) {
        flyer->GetTransform()->SetPosition(from);
        target->GetTransform()->SetPosition(to);
        seek->seekTarget = target->GetTransform();
    }
    // Tests that don't call this leave fleeTarget and fleeRange at the component's defaults.
    void Threat(Vector3 at, float range) {
        threat->GetTransform()->SetPosition(at);
        seek->fleeTarget = threat->GetTransform();
        seek->fleeRange = range;
    }
    Vector3 At() const { return flyer->GetTransform()->Position(); }
    float ToThreat() const {
        const Vector3 d = At() - threat->GetTransform()->Position();
        // Distance is taken in x and y only, the plane the steering works in; a difference in z
        // would otherwise make the threat look further away.
        return Vector2{d.x, d.y}.Magnitude();
    }
    /// Steps until the flyer stands still on a point (or the time runs out); true when it did.
    bool RunToRest(double seconds) {
        for (double t = 0; t < seconds; t += kDt) {
            world.Step(kDt);
            // The flyer also stands still before it sets off, so the first two passes, at t = 0
            // and t = kDt, are not accepted as rest.
            if (seek->CurrentVelocity() == Vector2{} && t > kDt) return true;
        }
        return false;
    }
};

} // namespace

TEST(SeekAndFlee, BothNamesMakeTheSameSteering) {
    for (const char* name : {"SeekAndFlee", "Tessel.Tidbits.SeekAndFlee"}) {
        SCOPED_TRACE(name);
        const engine::reflect::Type* type = engine::reflect::Registry::Find(name);
        ASSERT_NE(type, nullptr);
        auto made = type->CreateObject();
        auto* steering = dynamic_cast<Tessel::Tidbits::SeekAndFlee*>(made.get());
        ASSERT_NE(steering, nullptr);
        // The timing tests below build on these two defaults: 1 / 9.8 is both the seconds to full
        // speed and the braking distance at speed 1.
        EXPECT_EQ(steering->accelerationRate, 9.8f);
        EXPECT_EQ(steering->maxSpeed, 1.0f);
        EXPECT_NE(type->FindField("fleeRange"), nullptr);
    }
}

TEST(SeekAndFlee, WithoutAFleeRangeItGoesStraightAndLandsExactlyWithoutOvershooting) {
    // Flyer and target differ in z, so arrival means (3, 0, 2): the target's x and y with the
    // flyer's own z.
    Steering s({0, 0, 2}, {3, 0, 0});
    s.Threat({1.5f, 0.01f, 0}, 0); // right beside the path, but no range
    float last = 3;
    bool monotone = true;
    // The loop ends only on exact equality. A flyer that merely crept closer would use up the ten
    // seconds and fail the position check after it.
    for (int i = 0; i < 128 * 10 && !(s.At() == Vector3{3, 0, 2}); ++i) {
        s.world.Step(kDt);
        const Vector3 p = s.At();
        EXPECT_EQ(p.y, 0);
        EXPECT_EQ(p.z, 2); // z is never moved
        const float left = 3 - p.x;
        // A negative rest means it overshot and a growing rest means it turned back; either one
        // clears the flag for good.
        monotone = monotone && left <= last && left >= 0;
        last = left;
    }
    EXPECT_TRUE(monotone);
    EXPECT_EQ(s.At(), (Vector3{3, 0, 2}));
    s.world.Steps(30, kDt); // arrived: stays, no oscillation
    EXPECT_EQ(s.At(), (Vector3{3, 0, 2}));
    EXPECT_EQ(s.seek->currentSpeed, 0);
}

TEST(SeekAndFlee, ReachesFullSpeedInAboutATenthAndBrakesAtAboutATenthOfAUnit) {
    Steering s({0, 0, 0}, {5, 0, 0});
    double fullAt = -1, brakeAt = -1;
    float brakeDistance = 0, lastSpeed = 0;
    // Counting from 1 makes i * kDt the time at the end of the step just taken.
    for (int i = 1; i < 128 * 8 && brakeAt < 0; ++i) {
        s.world.Step(kDt);
        const float speed = s.seek->currentSpeed;
        // A step adds 9.8 / 128, about 0.077, so thirteen steps give 0.995 and the fourteenth
        // reaches 1, at 0.109 s. That is within one step of the ideal 0.102 s.
        if (fullAt < 0 && speed >= 1) fullAt = i * kDt;
        if (speed < lastSpeed) {
            brakeAt = i * kDt;
            // The position is already the one after the step, so the step's own movement is added
            // back to find where braking was decided.
            brakeDistance = 5 - s.At().x + speed * static_cast<float>(kDt); // distance when the step began
        }
        lastSpeed = speed;
    }
    EXPECT_NEAR(fullAt, 1 / 9.8, kDt);
    ASSERT_GT(brakeAt, 0);
    // At speed 1 a step covers about 0.008 units, so the first braking step can begin that far
    // inside the threshold of 0.102. The tolerance of 0.01 covers this, and the next check rules
    // out braking too early.
    EXPECT_NEAR(brakeDistance, 1 / 9.8f, 0.01f);
    EXPECT_LE(brakeDistance, 1 / 9.8f);
}

TEST(SeekAndFlee, ATargetBehindTheThreatIsReachedByCurvingRoundTheBerth) {
    Steering s({-4, 0, 0}, {4, 0, 0});
    s.Threat({0, -0.2f, 0}, 1); // berth 1.2, the straight path passes 0.2 from the threat
    // The first plan heads for the berth on the path's side, not for the target.
    const Vector2 first = s.seek->TargetPoint({-4, 0});
    EXPECT_NEAR(first.x, 0, 1e-5);
    EXPECT_NEAR(first.y, 1.0f, 1e-5); // 1.2 up from the threat
    // Both start values are beyond anything the run should need: 100 is further than the flyer
    // gets from the threat, and 0 is the height of the straight path.
    float nearest = 100, highest = 0;
    for (int i = 0; i < 128 * 30 && !(s.At() == Vector3{4, 0, 0}); ++i) {
        s.world.Step(kDt);
        nearest = std::min(nearest, s.ToThreat());
        highest = std::max(highest, s.At().y);
    }
    EXPECT_EQ(s.At(), (Vector3{4, 0, 0}));
    // The bound is the range of 1 and not the berth of 1.2, so cutting slightly into the berth on
    // the curve is accepted.
    EXPECT_GE(nearest, 1.0f); // never inside the flee range
    EXPECT_GT(highest, 0.8f); // it went round, above the threat
}

TEST(SeekAndFlee, ATargetInsideTheBerthStopsItAtTheBerthsEdge) {
    Steering s({4, 1, 0}, {0.5f, 0, 0});
    s.Threat({0, 0, 0}, 1);
    // False would mean the velocity was not zero at the end of any accepted step within 20
    // seconds, as with a flyer that trembles on the edge.
    EXPECT_TRUE(s.RunToRest(20));
    // The resting point lies on the line from the threat through the target: (0.5, 0) pushed out
    // to 1.2 is (1.2, 0). Had it been taken on the flyer's own bearing from (4, 1), it would be
    // near (1.16, 0.29).
    EXPECT_NEAR(s.At().x, 1.2f, 1e-5);
    EXPECT_NEAR(s.At().y, 0, 1e-5);
}

TEST(SeekAndFlee, ThreatWithinRangeMakesItRunStraightAway) {
    // The flyer starts about 0.71 from the threat, inside the range of 2, and its target lies
    // beyond the threat. Seeking would carry it down and left, so moving up and right shows that
    // fleeing takes precedence.
    Steering s({0.5f, 0.5f, 0}, {-3, -3, 0});
    s.Threat({0, 0, 0}, 2);
    s.world.Steps(20, kDt);
    const Vector3 p = s.At();
    EXPECT_GT(p.x, 0.5f);
    // It started with x equal to y and the threat is at the origin, so staying on the diagonal is
    // the same as running straight away.
    EXPECT_NEAR(p.x, p.y, 1e-4); // along the line from the threat through the flyer
}

TEST(SeekAndFlee, WithoutTargetsItGlidesToAHaltAndPausingKeepsTheVelocity) {
    Steering s({0, 0, 0}, {10, 0, 0});
    // Half a second is several times the 0.1 s needed for full speed, and the target at 10 units
    // is too far off for braking to have begun.
    s.world.Steps(64, kDt);
    const Vector2 cruising = s.seek->CurrentVelocity();
    ASSERT_GT(cruising.x, 0.9f);

    s.seek->Pause(true);
    // A component that is already paused reports that it cannot be paused.
    EXPECT_FALSE(s.seek->IsPauseable());
    const Vector3 held = s.At();
    s.world.Steps(10, kDt);
    EXPECT_EQ(s.At(), held);
    // The stored velocity must survive the pause unchanged although the flyer does not move, so
    // that the glide below starts from cruising speed.
    EXPECT_EQ(s.seek->CurrentVelocity(), cruising);
    s.seek->Pause(false);

    // The threat was never set in this test, so from here on nothing steers the flyer.
    s.seek->SetTarget(nullptr);
    float last = cruising.x;
    const float x0 = s.At().x;
    for (int i = 0; i < 128 * 4; ++i) {
        s.world.Step(kDt);
        EXPECT_LE(s.seek->currentSpeed, last);
        last = s.seek->currentSpeed;
    }
    // Braking in proportion to speed only shrinks the velocity by a factor each step and would
    // leave a tiny remainder, so exact zero shows that a small rest is cut off.
    EXPECT_EQ(s.seek->CurrentVelocity(), Vector2{});
    const float glided = s.At().x - x0;
    // From a speed near 1 that makes a glide of about 0.1 units.
    EXPECT_NEAR(glided, cruising.x / 9.8f, 0.02f); // v / rate under proportional braking
    const Vector3 stopped = s.At();
    s.world.Steps(10, kDt);
    EXPECT_EQ(s.At(), stopped);
}

TEST(SeekAndFlee, APathStraightThroughTheThreatCentreStillGoesRound) {
    Steering s({-4, 0, 0}, {4, 0, 0});
    s.Threat({0, 0, 0}, 1);
    const Vector2 first = s.seek->TargetPoint({-4, 0});
    // With the threat exactly on the path neither side is nearer, and an offset computed from the
    // path's side would be zero. The plan must still choose a side, here the upper one, 1.2 from
    // the centre.
    EXPECT_NEAR(first.y, 1.2f, 1e-5);
    float nearest = 100;
    for (int i = 0; i < 128 * 30 && !(s.At() == Vector3{4, 0, 0}); ++i) {
        s.world.Step(kDt);
        nearest = std::min(nearest, s.ToThreat());
    }
    EXPECT_EQ(s.At(), (Vector3{4, 0, 0}));
    EXPECT_GE(nearest, 1.0f);
}
