// The 2D physics behaviours over real bodies stepped at the fixed step: the accelerator's bump and swing,
// the chaser on one axis, forces between points, and the helper's switches.
#include "behaviours/movement/Accelerator.h"
#include "behaviours/movement/Chaser.h"
#include "behaviours/movement/Force2DCalculator.h"
#include "behaviours/movement/Rigidbody2DHelper.h"
#include "behaviours/movement/SpiderAddGravity.h"

#include "support/TestWorld.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

using engine::Vector2;
using testing_support::TestWorld;

namespace {

// Gravity scale defaults to 0 here, so a velocity seen in a test comes from the behaviour or from
// the test itself, unless the test switches gravity on.
struct Bodies {
    TestWorld world;
    // Read once so that world steps and expected limits use the same length of time.
    float step = engine::Time::FixedDeltaTime();

    engine::Rigidbody2D* Body(const char* name, Vector2 at, float gravity = 0) {
        engine::SceneObject* o = world.Create(name);
        o->GetTransform()->SetPosition({at.x, at.y, 0});
        auto* body = o->AddComponent<engine::Rigidbody2D>();
        body->SetGravityScale(gravity);
        return body;
    }
    /// One frame of exactly one fixed step.
    void FixedStep(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Step(step);
    }
};

} // namespace

TEST(Accelerator, BumpsABodyAtRestInsideTheBoxThenSwingsTwoPercentAStepRoundMaxSpeed) {
    Bodies b;
    engine::Random::InitState(7);
    engine::Rigidbody2D* body = b.Body("Ball", {0, 0});
    auto* accelerator = body->Owner()->AddComponent<Accelerator>();
    accelerator->minBumpRange = {0.5f, 0.2f};
    accelerator->maxBumpRange = {1, 0.4f};
    accelerator->maxSpeed = 0.2f;
    b.FixedStep();
    Vector2 v = body->Velocity();
    // The bump and the first two percent of growth fall in the same step, so the first speed that
    // can be measured is 0.102 and not 0.1.
    EXPECT_NEAR(v.Magnitude(), 0.1f * 1.02f, 1e-4);
    EXPECT_GT(v.x, 0);
    EXPECT_GT(v.y, 0);
    // The box spans x 0.5 to 1 and y 0.2 to 0.4. Its steepest corner is (0.5, 0.4) with slope 0.8
    // and its flattest is (1, 0.2) with slope 0.2, so a direction drawn from it must lie between
    // those two.
    EXPECT_LT(v.y / v.x, 0.4f / 0.5f); // a direction from the box
    EXPECT_GT(v.y / v.x, 0.2f / 1.0f);
    float speed = v.Magnitude();
    int above = 0;
    for (int i = 0; i < 80; ++i) {
        b.FixedStep();
        const float now = body->Velocity().Magnitude();
        // The factor depends on the speed before the step: below 0.2 it grows, at or above it
        // shrinks. Both must therefore be compared with the previous speed, which is why it is
        // updated last in the loop.
        EXPECT_NEAR(now / speed, speed < 0.2f ? 1.02f : 0.98f, 1e-3) << i;
        above += now >= 0.2f;
        speed = now;
    }
    // Growing from 0.102 by two percent a step takes about 34 steps to reach 0.2. The remaining
    // steps or so swing across the limit, and roughly half of them end above it, so more than ten
    // is a loose bound.
    EXPECT_GT(above, 10);
    // One step changes the speed by two percent, so once it is swinging it cannot stray further
    // than that from the limit; three percent leaves room for rounding.
    EXPECT_NEAR(speed, 0.2f, 0.2f * 0.03f);
}

TEST(Chaser, WithFollowYOffItMovesOnlyAlongXAndStopsDeadOnTheTarget) {
    Bodies b;
    engine::Rigidbody2D* body = b.Body("Chaser", {0, 0});
    engine::SceneObject* target = b.world.Create("Target");
    // The target also lies 3 units up, so any pull that leaked into y would show in the loop
    // below.
    target->GetTransform()->SetPosition({4, 3, 0});
    auto* chaser = body->Owner()->AddComponent<Chaser>();
    chaser->target = target->GetTransform();
    chaser->maxSpeed = 5;
    chaser->setFollowY(false);
    // Switching y off works through the direction mask: its y part becomes 0 and x stays 1.
    EXPECT_EQ(chaser->permittedDirections, (Vector2{1, 0}));
    for (int i = 0; i < 50 * 6; ++i) {
        b.FixedStep();
        ASSERT_EQ(body->Owner()->GetTransform()->Position().y, 0) << i;
        // The force joins in the physics step after the speed was limited: at most one step of maxForce over.
        ASSERT_LE(body->Velocity().Magnitude(), 5 + chaser->maxForce * b.step + 0.01f);
        // Running past the target is allowed, but by no more than followthrough; the check after
        // the loop then needs the body back within 0.1 of x = 4.
        ASSERT_LE(body->Owner()->GetTransform()->Position().x, 4 + chaser->followthrough + 0.01f);
    }
    EXPECT_NEAR(body->Owner()->GetTransform()->Position().x, 4, 0.1f);

    // On the target's x (only x is followed) the distance is zero: the body stops dead.
    body->SetPosition({4, 0});
    // A speed of 2 is well below the limit of 5, so the limiter alone could not explain a velocity
    // of zero after the step.
    body->SetVelocity({2, 0});
    b.FixedStep();
    EXPECT_EQ(body->Velocity(), Vector2{});
}

TEST(Rigidbody2DHelper, PushesAlongTheCalculatorsForceAndStopsThePhysics) {
    Bodies b;
    engine::Rigidbody2D* body = b.Body("Crate", {0, 0});
    // Starting kinematic makes the change to dynamic in AddForce visible.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    engine::SceneObject* from = b.world.Create("From");
    engine::SceneObject* to = b.world.Create("To");
    to->GetTransform()->SetPosition({0, 0, 5}); // z only: reduced to x and y there is no direction
    auto* calculator = b.world.Create("Force")->AddComponent<Force2DCalculator>();
    calculator->sourceTransform = from->GetTransform();
    calculator->destinationTransform = to->GetTransform();
    calculator->magnitude = 10;
    // Two points without a distance in x and y must give a zero vector and not a division by zero.
    EXPECT_EQ(calculator->CalculateForce(), Vector2{});
    to->GetTransform()->SetPosition({3, 4, 0});
    // The offset (3, 4) has length 5, so its direction is (0.6, 0.8), and times the magnitude 10
    // that is (6, 8).
    EXPECT_EQ(calculator->CalculateForce(), (Vector2{6, 8}));
    // With one end missing the calculator answers zero, so a caller needs no null check of its
    // own.
    calculator->destinationTransform = nullptr;
    EXPECT_EQ(calculator->CalculateForce(), Vector2{});
    calculator->destinationTransform = to->GetTransform();

    auto* helper = body->Owner()->AddComponent<Rigidbody2DHelper>();
    b.FixedStep(); // Start takes the own body
    helper->AddForce(calculator);
    EXPECT_EQ(body->BodyType(), engine::RigidbodyType2D::Dynamic);
    // AddForce has only handed the force over; it turns into velocity when the physics steps.
    b.FixedStep();
    const Vector2 v = body->Velocity();
    EXPECT_GT(v.x, 0);
    // Only the direction is compared, because the size of the velocity also depends on mass and
    // step length, which scale x and y alike.
    EXPECT_NEAR(v.y / v.x, 4.0f / 3, 1e-3);

    // The spin is given by hand, since the push produced none that the test could rely on to see
    // it cleared.
    body->SetAngularVelocity(90);
    helper->StopPhysics();
    // No step lies between the call and these checks: both velocities and the body type must
    // change at once.
    EXPECT_EQ(body->Velocity(), Vector2{});
    EXPECT_EQ(body->AngularVelocity(), 0);
    EXPECT_TRUE(body->IsKinematic());
}

TEST(SpiderAddGravity, SetDynamicLetsTheBodyFall) {
    Bodies b;
    engine::Rigidbody2D* body = b.Body("Spider", {0, 5});
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* spider = body->Owner()->AddComponent<SpiderAddGravity>();
    // These steps are the control run: while kinematic the body must stay at exactly 5, so the
    // later fall can be put down to SetDynamic.
    b.FixedStep(5);
    EXPECT_EQ(body->Owner()->GetTransform()->Position().y, 5);
    spider->SetDynamic();
    b.FixedStep(5);
    // The body was made with gravity scale 0, so the 1 must have been set by SetDynamic; a dynamic
    // body with scale 0 would still hang in the air.
    EXPECT_EQ(body->GravityScale(), 1);
    EXPECT_LT(body->Owner()->GetTransform()->Position().y, 5);
}
