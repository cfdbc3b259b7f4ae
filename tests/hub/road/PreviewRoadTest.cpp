// The road preview played headless as a child plays it: hold right of the car until the lesson building
// comes, watch the car stop and the camera zoom in, wait for the sparkles, and tap the building.
#include "hub/car/CarControl.h"
#include "hub/road/RoadMenuLogic.h"
#include "hub/road/ZoomCamera.h"
#include "hub/track/EnvironmentConfig.h"
#include "hub/track/EnvironmentData.h"
#include "widgets/camera/FollowCameraTag.h"

#include "foundation/config/PhysicsSettingsStartUp.h"

#include "support/TestWorld.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using InfiniteMap::RoadMenuLogic;

class PreviewRoad : public ::testing::Test {
protected:
    // The world owns the scene, so the raw pointers below are good just as long as this member
    // lives.
    testing_support::TestWorld tw;
    RoadMenuLogic* road = nullptr;
    CarControl* car = nullptr;
    engine::Camera* camera = nullptr;
    int clicked = 0;
    int arrived = 0;

    void SetUp() override {
        // Set before the scene loads, because the pointer positions in the test are worked out for
        // 1280 by 720.
        engine::Screen::SetSize(1280, 720);
        ZestLib::PhysicsSettingsStartUp::Load();
        // A fixed seed makes the drawn driving time, and with it the run, repeatable.
        engine::Random::InitState(64);
        ASSERT_TRUE(tw->LoadScene("Preview_Road"));
        tw.Steps(30);
        // Any error logged while the scene loads or settles fails the test here, before the drive
        // can hide its cause.
        for (const auto& entry : tw.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
        // A clear road: a cone would want the car lifted over it, which the car's own tests cover.
        EnvironmentData::Instance()->Config()->MaxObstacleItems = 0;
        road = tw->FindObjectOfType<RoadMenuLogic>();
        ASSERT_NE(road, nullptr);
        car = road->CurrentCar();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->Owner()->Name(), "LadyBug");
        camera = FollowCameraTag::Camera();
        ASSERT_NE(camera, nullptr);
        road->buildingClicked.AddListener([this] { ++clicked; });
        road->arrivedAtBuilding.AddListener([this] { ++arrived; });
    }
    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        const engine::Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 10});
        return {s.x, s.y};
    }
};

TEST_F(PreviewRoad, TheCarDrivesToTheLessonBuildingStopsAndATapIsReported) {
    ASSERT_TRUE(car->WheelIsGrounded());
    // This is the point (1216, 360), near the right edge at half height. The pointer stays down
    // until ReleasePointer, so the car is driven through both waits below.
    tw.PressPointer({1280 * 0.95f, 720 * 0.5f});
    ASSERT_TRUE(tw.StepUntil([&] { return road->CurrentBuilding() != nullptr; }, 60));
    // The drawn time is 10 to 14 whole seconds and the building comes once it is passed. The extra
    // 0.1 leaves room for the few frames around that moment.
    EXPECT_GE(road->elapsedTime, 10);
    EXPECT_LE(road->elapsedTime, 14.1f);
    Building* building = road->CurrentBuilding();
    EXPECT_EQ(building->BuildingName(), "Thumb_U1_HelloSong");
    // The camera keeps the car in view on the way.
    ASSERT_TRUE(tw.StepUntil([&] {
        // Viewport coordinates run from 0 to 1 across the view. The check sits inside the
        // condition so that it is made while stepping and not just at the end.
        const engine::Vector3 v = camera->WorldToViewportPoint(car->Owner()->GetTransform()->Position());
        EXPECT_GT(v.x, 0);
        EXPECT_LT(v.x, 1);
        return arrived > 0;
    }, 60));
    tw.ReleasePointer();
    // Two seconds let the car brake and the camera finish its one-second move before the positions
    // are compared.
    tw.Steps(120);
    auto* body = car->GetComponent<engine::Rigidbody2D>();
    EXPECT_LT(std::fabs(body->Velocity().x), 0.5f);
    EXPECT_TRUE(road->IsAtBuilding());
    EXPECT_NEAR(camera->OrthographicSize(), building->cameraZoomLevel, 1e-3f);
    const engine::Vector3 at = building->Owner()->GetTransform()->Position();
    EXPECT_NEAR(camera->Owner()->GetTransform()->Position().x, at.x, 1e-3f);
    // Two seconds after the arrival is too early for the hint, which needs five; the 300 steps
    // that follow carry the clock past that.
    EXPECT_FALSE(building->IsHintShowing());
    tw.Steps(5 * 60);
    EXPECT_TRUE(building->IsHintShowing());

    // Worked out only now, when the camera has come to rest. A screen point taken during the zoom
    // would miss the building.
    const engine::Vector2 front = ScreenOf(building->Clickable->Owner()->GetTransform()->Position());
    tw.PressPointer(front);
    // The step between press and release gives the press a frame of its own, so the two are seen
    // as a tap.
    tw.Step();
    tw.ReleasePointer();
    tw.Step();
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(building->hintSparkles->IsEmitting());
    EXPECT_EQ(road->ClickedBuildingName(), "Thumb_U1_HelloSong");
    // The whole log is read again, so the drive, the arrival and the tap must be free of errors
    // too.
    for (const auto& entry : tw.Log()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

} // namespace
