// The car preview played headless as a child plays it: hold right of the car to drive over the hills with
// the camera following, pull the car up, flick it, and watch it right itself.
#include "support/TestWorld.h"

#include "hub/car/CarControl.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using V = engine::Vector2;

// Simulates a finger on a 1280 by 720 screen and checks how the car's body, its state and the
// camera respond. The set-up loads the scene, lets it settle and stores the car and camera that
// the tests share. Positions are kept in world units and turned into pixels through the camera
// just before a pointer call. Presses, moves and releases are followed by steps, since the car
// reacts to them as the world advances.
class PreviewCar : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    CarControl* car = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        ASSERT_TRUE(tw->LoadScene("Preview_Car"));
        // The car needs these steps to come to rest on its wheels, which the last check of the
        // set-up requires.
        tw.Steps(60);
        for (const auto& entry : tw.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
        car = tw->FindObject("LadyBug")->GetComponent<CarControl>();
        camera = tw->FindObject("Car Camera")->GetComponent<engine::Camera>();
        ASSERT_NE(car, nullptr);
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(car->WheelIsGrounded());
    }
    engine::Rigidbody2D* Body() const { return car->GetComponent<engine::Rigidbody2D>(); }
    V Screen(V world) const {
        const engine::Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 10});
        return {s.x, s.y};
    }
};

TEST_F(PreviewCar, HoldingRightOfTheCarDrivesItOverTheHillsWithTheCameraBehind) {
    const float startX = Body()->Position().x;
    // This is pixel (1152, 576), well to the right of the car that the camera keeps in view.
    tw.PressPointer({1280 * 0.9f, 720 * 0.8f});
    float highest = -100;
    for (int frame = 0; frame < 240; ++frame) {
        tw.Step();
        highest = std::max(highest, Body()->Position().y);
        EXPECT_NEAR(camera->Owner()->GetTransform()->Position().x, car->Owner()->GetTransform()->Position().x, 0.6f);
    }
    tw.ReleasePointer();
    EXPECT_GT(Body()->Position().x, startX + 20);
    EXPECT_GT(highest, 2); // up the first hill
}

TEST_F(PreviewCar, PulledUpTheCarIsLiftedAndAFlickThrowsIt) {
    V p = Body()->Position();
    tw.PressPointer(Screen(p));
    tw.Step();
    for (int i = 0; i < 20; ++i) {
        // Twenty moves of 0.1 raise the target by 2 units in all. Each is converted afresh, so the
        // finger stays on the intended world point even if the camera moves.
        p.y += 0.1f;
        tw.MovePointer(Screen(p));
        tw.Step();
    }
    ASSERT_TRUE(car->IsDragging());
    tw.Steps(30); // the lift follows the finger with a lag
    EXPECT_GT(Body()->Position().y, 2);
    EXPECT_FALSE(car->WheelIsGrounded());
    // The target jumps 2 units with no step before the release, which makes the flick. The throw
    // is pending after one step and shows as speed after the next.
    tw.MovePointer(Screen(p + V{0, 2}));
    tw.ReleasePointer();
    tw.Step();
    EXPECT_TRUE(car->ThrowPending());
    tw.Step();
    EXPECT_EQ(car->carStatu, EnumCarStatu::Lift);
    EXPECT_GT(Body()->Velocity().y, 5);
    ASSERT_TRUE(tw.StepUntil([&] { return car->WheelIsGrounded(); }, 5));
}

TEST_F(PreviewCar, TippedOnItsRoofTheCarRightsItself) {
    // Raising the body first gives it room to turn. At 175 degrees it lies 5 degrees short of
    // fully upside down.
    Body()->SetPosition(Body()->Position() + V{0, 0.6f});
    Body()->SetRotation(175);
    ASSERT_TRUE(tw.StepUntil([&] { return car->carStatu == EnumCarStatu::TurnOver; }, 3));
    // Waiting for the state to begin and then to end matters: this wait alone would pass at once,
    // before the car had started to turn over.
    ASSERT_TRUE(tw.StepUntil([&] { return car->carStatu != EnumCarStatu::TurnOver; }, 5));
    tw.Steps(120);
    EXPECT_LT(std::fabs(car->ForwardAngle()), 10);
    EXPECT_TRUE(car->WheelIsGrounded());
}

} // namespace
