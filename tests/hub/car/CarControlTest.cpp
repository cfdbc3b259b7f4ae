// The car driven frame by frame: throttle, speed steps, touching, dragging, throws, turning over and the
// events in their order.
#include "CarFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/Joints2D.h"
#include "engine/physics/PhysicsMaterial2D.h"

#include <cmath>

using namespace car_tests;

namespace {
using V = engine::Vector2;

// Drives complete cars through physics frames and checks input, speed, state and events after each
// step. CarFixture places a car, turns world points into screen points for the finger and records
// the car's events in order. A typical test lets the car settle, presses or moves the finger,
// steps the world and only then reads the result, since the car reacts during the step. The speed
// rule is also tested alone, as a plain function of its arguments.
CarConfigInfo LadyBug() {
    CarConfigInfoManager* m = CarConfigInfoManager::Instance();
    return m->GetConfigInfo(nullptr, "LadyBug");
}
} // namespace

TEST_F(CarFixture, TheCarIsConfiguredFromItsRowAndGetsAWheelMaterialOfItsOwn) {
    CarControl* lady = Car("LadyBug");
    CarControl* farm = Car("FarmTruck", {6, 0.7f});
    // Chosen before the first step, so the delayed set-up that runs during Settle finds them. The
    // two kinds differ in friction, 0.7 and 0.8, so a material shared by both cars would fail one
    // of the checks.
    farm->GetComponent<CarData>()->Wheels = "Pizza";
    lady->GetComponent<CarData>()->Wheels = "Donut";
    Settle(5);
    EXPECT_FLOAT_EQ(Body(lady)->Mass(), 15);
    EXPECT_FLOAT_EQ(Body(farm)->Mass(), 20);
    std::vector<engine::WheelJoint2D*> joints = farm->Owner()->GetComponentsInChildren<engine::WheelJoint2D>();
    ASSERT_EQ(joints.size(), 2u);
    // The first joint is the front one and the second the one behind, matching the two suspensions
    // in the car's row.
    EXPECT_FLOAT_EQ(joints[0]->Suspension().frequency, 8);
    EXPECT_FLOAT_EQ(joints[1]->Suspension().dampingRatio, 0.8f);
    EXPECT_NE(lady->WheelMaterial(), farm->WheelMaterial());
    EXPECT_FLOAT_EQ(lady->WheelMaterial()->Friction(), 0.8f);
    EXPECT_FLOAT_EQ(farm->WheelMaterial()->Friction(), 0.7f);
    for (auto* wheel : farm->Owner()->GetComponentsInChildren<engine::CircleCollider2D>())
        EXPECT_EQ(wheel->SharedMaterial(), farm->WheelMaterial());
    for (const auto& entry : tw.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

TEST_F(CarFixture, ThrottleGrowsWithTheSquareOfTheFingersDistanceInTheView) {
    CarControl* car = Car();
    Settle();
    const float carX = camera->WorldToViewportPoint(car->Owner()->GetTransform()->Position()).x;
    struct Case {
        float dx, throttle;
    };
    // The throttle is the square of twice the distance, with the sign of the direction: 0.25 gives
    // 0.5² = 0.25, and -0.1 gives -(0.2²) = -0.04. Half the view's width is full throttle.
    for (const Case& c : {Case{0, 0}, Case{0.5f, 1}, Case{-0.5f, -1}, Case{0.25f, 0.25f}, Case{-0.1f, -0.04f}}) {
        // The height of 0.9 keeps the finger well above the car, since a press on it would count
        // as touching and give no throttle. The depth of 10 is the distance from the camera to the
        // plane of the cars.
        const engine::Vector3 world = camera->ViewportToWorldPoint({carX + c.dx, 0.9f, 10});
        Press({world.x, world.y});
        tw.Steps(2); // pressed, then held
        EXPECT_NEAR(car->InputX(), c.throttle, 1e-3f) << c.dx;
        EXPECT_FALSE(car->IsTouchingCar());
        Release();
        tw.Step();
        EXPECT_EQ(car->InputX(), 0);
        Body(car)->SetVelocity({});
        // carX was measured once before the loop, so a car that had rolled away would make the
        // next distance wrong.
        Body(car)->SetPosition({0, Body(car)->Position().y});
    }
}

TEST(CarSpeedStep, AccelerationSlopeBoostReverseClampAndDeceleration) {
    testing_support::TestWorld tw;
    const CarConfigInfo c = LadyBug(); // max 25, min 0.6, acceleration 0.9, deceleration 0.2, reverse 10
    struct Case {
        float v, input, angle, current, expected;
    };
    // In the slope rows v is the speed being changed and current decides on the boost. With
    // current 5 the step is doubled, 5 + 2 × 0.9 = 6.8; with current 9, exactly 15 × 0.6, it is
    // not, 5 + 0.9 = 5.9. From 0.3, below minSpeed, reversing uses the acceleration, 0.3 - 0.9 =
    // -0.6, and -9.9 - 0.9 is cut to -10.
    const Case cases[] = {
        {25, 1, 0, 25, 25},         // at maxSpeed: no rise
        {10, 1, 0, 10, 10.9f},      // below it: the acceleration
        {5, 1, 30, 5, 6.8f},        // up a slope at low speed: twice
        {5, 1, 30, 9, 5.9f},        // not below 15 × minSpeed
        {5, 1, 60, 5, 5.9f},        // 10 and 60 are outside the slope
        {5, 1, 10, 5, 5.9f},
        {5, -1, 0, 5, 4.8f},        // reversing while rolling forward: the deceleration
        {0.3f, -1, 0, 0, -0.6f},    // from near rest: the acceleration backwards
        {-9.9f, -1, 0, -9.9f, -10}, // the reverse clamp
        {-10, -1, 0, -10, -10},
        {3, 0, 0, 3, 2.8f},         // no throttle: slows
        {-3, 0, 0, -3, -2.8f},
        {0.59f, 0, 0, 0.59f, 0},    // inside ±minSpeed: stops
        {-0.59f, 0, 0, -0.59f, 0},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(CarControl::GroundedSpeed(c, k.v, k.input, k.angle, k.current), k.expected, 1e-4f)
            << k.v << " " << k.input << " " << k.angle;
}

TEST_F(CarFixture, ALadyBugReachesItsMaxSpeedWithinASecondAndHoldsIt) {
    CarControl* car = Car();
    Settle();
    const engine::Vector3 ahead = camera->ViewportToWorldPoint({0.95f, 0.9f, 10});
    Press({ahead.x, ahead.y});
    float reachedAt = -1;
    for (int frame = 1; frame <= 180; ++frame) {
        // The camera moves with the car and the pointer is set in pixels, so the finger stays
        // about 0.45 of the view ahead. A fixed world point would be overtaken and turn the
        // throttle round.
        Follow(car);
        tw.MovePointer({1280 * 0.95f, 720 * 0.9f});
        tw.Step();
        // Only the first frame at speed is kept; -1 means not yet. At 0.9 a step, 28 steps from
        // rest are enough to reach 25.
        if (reachedAt < 0 && car->currentSpeed >= 24.9f) reachedAt = static_cast<float>(frame) / 60;
        if (reachedAt > 0) {
            EXPECT_LE(car->currentSpeed, 25 + 0.9f + 0.01f) << frame; // one step's rise past it at most
            EXPECT_GE(car->currentSpeed, 24) << frame;
        }
    }
    EXPECT_GT(reachedAt, 0);
    EXPECT_LE(reachedAt, 1.0f);
    EXPECT_EQ(car->accelerationState, "Normal");
    EXPECT_GT(car->Owner()->GetTransform()->LocalPosition().x, 25);
}

TEST_F(CarFixture, AGroundedCarTouchedWithoutRisingNeverDrags) {
    CarControl* car = Car();
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"Landed"}));
    events.clear();
    const V body = Body(car)->Position();
    Press(body);
    tw.Step();
    EXPECT_TRUE(car->IsTouchingCar());
    EXPECT_EQ(car->carStatu, EnumCarStatu::Touching);
    // The finger slides 0.19 sideways but stays only 0.04 above the body, so there is no upward
    // pull to start a drag. Nor does the slide steer, as the car is being touched.
    for (int i = 0; i < 20; ++i) {
        Move(body + V{0.01f * static_cast<float>(i), 0.04f});
        tw.Step();
    }
    EXPECT_FALSE(car->IsDragging());
    EXPECT_EQ(car->InputX(), 0);
    Release();
    tw.Step();
    EXPECT_FALSE(car->IsTouchingCar());
    // A touch that never became a drag ends without a TouchEnd event.
    EXPECT_EQ(events, (std::vector<std::string>{"TouchStart"}));
}

TEST_F(CarFixture, AnAirborneCarDragsAtOnceAndFollowsTheFinger) {
    CarControl* car = Car("LadyBug", {0, 6});
    tw.Steps(6); // the body's collider is back after 5 frame ends
    Press(Body(car)->Position() - V{0, 0.03f});
    tw.Step();
    ASSERT_TRUE(car->IsTouchingCar());
    const V body = Body(car)->Position();
    // The first step only registers the touch and the second starts the drag. In the air no upward
    // pull is needed.
    tw.Step();
    EXPECT_TRUE(car->IsDragging());
    for (int i = 0; i < 30; ++i) {
        // Measured from the saved position, not the live one, so the target stands still and the
        // car can catch up with it.
        Move(body + V{2, 0});
        tw.Step();
    }
    EXPECT_NEAR(Body(car)->Position().x, body.x + 2, 0.05f);
    EXPECT_NEAR(Body(car)->Position().y, body.y, 0.05f);
    EXPECT_EQ(car->accelerationState, "Drag");
    // Dragging turns gravity off and the wheel motors on; the release below has to undo both, or
    // the car would hang in the air.
    EXPECT_FLOAT_EQ(Body(car)->GravityScale(), 0);
    for (auto* joint : car->Owner()->GetComponentsInChildren<engine::WheelJoint2D>()) EXPECT_TRUE(joint->UseMotor());
    Release(); // below nothing moved: no throw
    tw.Step();
    EXPECT_FALSE(car->IsDragging());
    EXPECT_FALSE(car->ThrowPending());
    EXPECT_EQ(car->carStatu, EnumCarStatu::NaturalDrop);
    EXPECT_FLOAT_EQ(Body(car)->GravityScale(), 1);
    for (auto* joint : car->Owner()->GetComponentsInChildren<engine::WheelJoint2D>()) EXPECT_FALSE(joint->UseMotor());
}

class CarLifted : public CarFixture {
protected:
    CarControl* car = nullptr;
    // Where the finger rests after Lift, and the point from which the flicks are measured. Lift
    // has to run first in each test.
    V held;
    /// Picks the grounded car up by pulling upwards and holds it 2 above where it stood.
    void Lift() {
        car = Car();
        Settle();
        events.clear();
        V p = Body(car)->Position();
        Press(p);
        tw.Step();
        for (int i = 1; i <= 20; ++i) {
            p.y += 0.1f;
            Move(p);
            tw.Step();
        }
        ASSERT_TRUE(car->IsDragging());
        held = p;
        // The finger now stays still, so the pull itself is not taken for a flick when a test
        // releases the car.
        tw.Steps(10);
    }
};

TEST_F(CarLifted, AFlickUpwardsThrowsWithItsClampAndTheEventsComeInOrder) {
    Lift();
    const V body = Body(car)->Position();
    Move(held + V{0, 3}); // a flick: the release frame still moves
    // Released in the same frame as the move, so that frame still has finger movement. The view is
    // 10 high on 720 pixels, so 3 units are 216 pixels, far above the clamp of 6.
    Release();
    tw.Step();
    EXPECT_FALSE(car->IsDragging());
    const float pixels = (Screen(held + V{0, 3}) - Screen(held)).Magnitude();
    ASSERT_GT(pixels, 6);
    EXPECT_NEAR(car->DriftForce().y, 6, 0.05f); // clamp(movement, 0.1, 6) along body → release point
    EXPECT_NEAR(car->DriftForce().x, 0, 0.05f);
    // The throw is worked out in the release frame and applied in this one, after which it is no
    // longer pending.
    tw.Step();
    EXPECT_FALSE(car->ThrowPending());
    EXPECT_EQ(car->accelerationState, "Drift");
    EXPECT_GT(Body(car)->Velocity().y, 5);
    EXPECT_GT(Body(car)->Position().y, body.y);
    ASSERT_TRUE(tw.StepUntil([&] { return car->WheelIsGrounded(); }));
    tw.Steps(2);
    EXPECT_EQ(events, (std::vector<std::string>{"TouchStart", "OffGround", "TouchDrift", "TouchEnd", "Landed"}));
}

TEST_F(CarLifted, AReleaseBelowTheBodyThrowsNothingEvenWithAFlick) {
    Lift();
    // Below the body, even with a flick.
    Move(Body(car)->Position() - V{0, 1});
    Release();
    tw.Step();
    EXPECT_FALSE(car->ThrowPending());
    // Letting go after a drag still raises TouchEnd; only TouchDrift depends on a throw.
    EXPECT_EQ(events, (std::vector<std::string>{"TouchStart", "OffGround", "TouchEnd"}));
}

TEST_F(CarLifted, AStillReleaseFarAboveTheCarThrowsClampedToEight) {
    Lift();
    // The finger goes far above the view's top; the car stops at the ceiling below it.
    Move({held.x, 40});
    // After 20 frames at one point the finger has no movement left, so this throw comes from its
    // distance to the car and has the limit of 8 instead of 6.
    tw.Steps(20);
    const V body = Body(car)->Position();
    // The camera sits at height 2 and sees 5 upwards, which puts the ceiling for the body at 7.
    EXPECT_LT(body.y, camera->OrthographicSize() + 2 + 0.01f);
    Release();
    tw.Step();
    const engine::Vector3 f = car->DriftForce();
    EXPECT_NEAR(std::sqrt(f.x * f.x + f.y * f.y), 8, 0.01f);
    EXPECT_EQ(events.back(), "TouchEnd");
    EXPECT_EQ(events[events.size() - 2], "TouchDrift");
}

TEST_F(CarLifted, NoThrowWhileTheFrameTimeIsZero) {
    Lift();
    // The gesture is the one that throws in the flick test; only the frame time differs. The scale
    // is global, so it goes back to 1 below, which also lets the last steps move the car.
    engine::Time::SetTimeScale(0);
    Move(held + V{0, 3});
    Release();
    tw.Step();
    EXPECT_FALSE(car->ThrowPending());
    EXPECT_EQ(events.back(), "TouchEnd");
    engine::Time::SetTimeScale(1);
    tw.Steps(5);
    // The flick throw gave more than 5 upwards, so a throw that was merely delayed would show
    // here.
    EXPECT_LT(Body(car)->Velocity().y, 1);
}

TEST_F(CarFixture, AnUpsideDownCarTurnsOverRightsItselfAndIsDefaultOnceOffTheGround) {
    CarControl* car = Car("LadyBug", {0, 1.2f}, 170);
    ASSERT_TRUE(tw.StepUntil([&] { return car->carStatu == EnumCarStatu::TurnOver; }, 3));
    // Lifted off the ground by the child: Default 2 frame ends later.
    Body(car)->SetPosition({0, 4});
    // Stopped as well as moved, so speed left from the fall does not affect the next two steps.
    Body(car)->SetVelocity({});
    tw.Steps(2);
    EXPECT_EQ(car->carStatu, EnumCarStatu::Default);

    // Left on the ground it rights itself and drives again.
    CarControl* other = Car("FarmTruck", {10, 1.2f}, 170);
    ASSERT_TRUE(tw.StepUntil([&] { return other->carStatu == EnumCarStatu::TurnOver; }, 3));
    ASSERT_TRUE(tw.StepUntil([&] { return other->carStatu != EnumCarStatu::TurnOver; }, 5));
    // Leaving TurnOver does not yet mean level and driving, so the car gets time to settle before
    // its angle is checked.
    tw.Steps(120);
    EXPECT_LT(std::fabs(other->ForwardAngle()), 5);
    EXPECT_EQ(other->carStatu, EnumCarStatu::NormalRun);
}

TEST_F(CarFixture, ADestinationKeepsTheCarDroppedEveryFrame) {
    CarControl* car = Car("LadyBug", {0, 4});
    engine::SceneObject* entrance = tw.Create("Entrance");
    car->SetDestination(entrance->GetTransform());
    tw.Step();
    Press(Body(car)->Position());
    for (int i = 0; i < 10; ++i) {
        // Follows the live position and pulls up to 1.8 above it, a gesture that would otherwise
        // pick the car up. The checks run inside the loop because the state has to hold in each
        // frame, not just at the end.
        Move(Body(car)->Position() + V{0, 0.2f * static_cast<float>(i)});
        tw.Step();
        EXPECT_EQ(car->carStatu, EnumCarStatu::NaturalDrop);
        EXPECT_FALSE(car->IsDragging());
        EXPECT_FALSE(car->IsTouchingCar());
    }
}

TEST_F(CarFixture, WithoutACameraTheCarWarnsOnceAndIgnoresInput) {
    camera->Owner()->SetActive(false);
    // The fixture has already registered its camera, so both the object and the tag's reference
    // are taken away before the car exists.
    FollowCameraTag::SetCamera(nullptr);
    CarControl* car = Car();
    Settle(5);
    // Given in pixels because Press needs the camera to convert a world point. With a camera, a
    // finger this far to the right would give throttle.
    tw.PressPointer({1200, 600});
    tw.Steps(5);
    EXPECT_EQ(car->InputX(), 0);
    // Ten frames have run by now, so a warning repeated each frame would be counted.
    EXPECT_EQ(tw.CountLog(engine::LogType::Warning, "we must need a camera"), 1);
}
