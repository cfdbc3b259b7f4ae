// The road's cameras: the rig that never moves back and keeps under its ceiling, the zoom, and the top
// placement of a rectangle.
#include "hub/road/FollowCameraWithBorder.h"
#include "hub/road/PositionAtTop.h"
#include "hub/road/ZoomCamera.h"

#include "foundation/config/PhysicsSettingsStartUp.h"

#include "support/TestWorld.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/transform/RectTransform.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

namespace {

// The smallest scene the rig can work in: a flat ground at height 0, a car that is a bare
// transform moved by the tests, a wall to drag along, and a camera hung under the rig.
class RoadCamera : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    FollowCameraWithBorder* rig = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* target = nullptr;
    engine::Transform* wall = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        ZestLib::PhysicsSettingsStartUp::Load();
        engine::SceneObject* ground = tw.Create("Ground");
        ground->SetLayer(engine::LayerMask::NameToLayer("ground"));
        ground->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        // The line runs from x -100 to 400, so there is ground below the rig wherever these tests
        // take it.
        ground->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-100, 0}, {400, 0}});
        wall = tw.Create("BackWall")->GetTransform();
        target = tw.Create("Car")->GetTransform();
        target->SetPosition({0, 1, 0});
        engine::SceneObject* o = tw.Create("FollowCamera");
        engine::SceneObject* c = tw.Create("Camera", o);
        // The camera sits 10 back inside the rig's object. The rig moves the parent, which is why
        // X() and Y() read the rig and not the camera.
        c->GetTransform()->SetLocalPosition({0, 0, -10});
        camera = c->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        rig = o->AddComponent<FollowCameraWithBorder>();
        rig->__camera.Reset(camera);
        rig->_BackWall.Reset(wall);
        rig->_FollowSpeed = 3;
        rig->_followOffset = 4;
        rig->SetTarget(target);
        tw.Steps(2); // a physics step, so the ray finds the ground
    }
    float X() const { return rig->Owner()->GetTransform()->Position().x; }
    float Y() const { return rig->Owner()->GetTransform()->Position().y; }
};

TEST_F(RoadCamera, TheRigRunsAheadButNeverMovesBack) {
    tw.Steps(120);
    // The car stands at x 0 and the offset is 4, so the rig heads for 4. The tolerance allows for
    // a follow that closes in gradually.
    EXPECT_NEAR(X(), 4, 0.2f); // the offset ahead of the car
    float last = X();
    // The car backs up 120 times 0.1, which is 12 units, so the offset point ends near x -8. The
    // rig is compared with its own last frame, which catches even a small step back that is made
    // good later.
    for (int frame = 0; frame < 120; ++frame) {
        target->SetPosition(target->Position() + engine::Vector3{-0.1f, 0, 0});
        tw.Step();
        EXPECT_GE(X(), last);
        last = X();
    }
    // The back wall keeps to the view's lower-left corner.
    const engine::Vector3 corner = camera->ViewportToWorldPoint({0, 0, 0});
    EXPECT_NEAR(wall->Position().x, corner.x, 0.3f);
    EXPECT_NEAR(wall->Position().y, corner.y, 0.3f);
}

TEST_F(RoadCamera, ARaisedCarTakesTheCameraNoHigherThanTheCeiling) {
    // Far above any height the rig may take, so the result is set by the ceiling and not by the
    // car.
    target->SetPosition({0, 20, 0});
    tw.Steps(240);
    // The bounds are taken from the rig's own setting: near the ceiling from below, with half a
    // unit to spare above. The lower bound shows that the rig did rise.
    EXPECT_LT(Y(), rig->MaxDistanceFromGroundLayer + 0.5f);
    EXPECT_GT(Y(), rig->MaxDistanceFromGroundLayer - 1);
    EXPECT_NEAR(rig->GroundLocation().y, 0, 1e-3f);
    // The ground is at height 0, so the distance to it and the rig's height must agree.
    EXPECT_NEAR(rig->distanceFromGround(), Y(), 0.1f);
}

TEST_F(RoadCamera, SpeedIsKeptThroughAFrameOfNoTime) {
    for (int frame = 0; frame < 30; ++frame) {
        // 0.2 per frame is about 12 units a second at 60 frames, enough to give the rig a clear
        // speed.
        target->SetPosition(target->Position() + engine::Vector3{0.2f, 0, 0});
        tw.Step();
    }
    const float speed = rig->speed;
    EXPECT_GT(speed, 1);
    const float x = X();
    // A step of no time is where a speed taken as distance over time would divide by zero. Both
    // the speed and the position must come through unchanged, hence the exact comparisons.
    tw.Step(0);
    EXPECT_EQ(rig->speed, speed);
    EXPECT_EQ(X(), x);
}

TEST(RoadZoom, MovesTheSizeAtItsSpeedAndSaysWhenItHasNoCamera) {
    testing_support::TestWorld tw;
    engine::SceneObject* o = tw.Create("Zoom");
    auto* camera = o->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    auto* zoom = o->AddComponent<ZoomCamera>();
    zoom->targetLevel = 1;
    tw.Step(0.25);
    // One step of 0.25 s at 6.4 a second takes off 1.6, so the size goes from 5 to 3.4.
    EXPECT_NEAR(camera->OrthographicSize(), 5 - 6.4f * 0.25f, 1e-4f);
    tw.Steps(30);
    // The remaining 2.4 needs 0.375 s, and 30 steps are half a second. The size must stop at
    // exactly 1 and not run below it.
    EXPECT_EQ(camera->OrthographicSize(), 1);

    tw->CreateObject("Lone")->AddComponent<ZoomCamera>();
    tw.Steps(3);
    // Three steps but one line: the missing camera is reported once and not again in later frames.
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "Zoom camera requires a Camera component."), 1);
}

TEST(RoadPositionAtTop, LowersTheRectangleByHalfItsHeight) {
    testing_support::TestWorld tw;
    engine::SceneObject* o = tw.Create("Banner");
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({3, 4});
    rect->SetPosition({2, 7, 1});
    o->AddComponent<PositionAtTop>();
    tw.Step();
    const engine::Vector3 p = o->GetTransform()->Position();
    EXPECT_NEAR(p.x, 2, 1e-4f);
    // The height is 4, so y ends at minus half of it, -2. It is not 7 - 2 = 5: the starting height
    // does not enter the result, while x and z are kept.
    EXPECT_NEAR(p.y, -2, 1e-4f);
    EXPECT_NEAR(p.z, 1, 1e-4f);
}

} // namespace
