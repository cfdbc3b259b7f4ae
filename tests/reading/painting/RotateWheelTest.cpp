// The colour wheel turned by a drag about its screen position: held still while pressed, then given
// back its body type.
#include "reading/painting/RotateWheel.h"

#include "support/TestWorld.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

// Calls a wheel's mouse handlers directly and checks how far it turns about its own screen
// position and what its rigid body is set to meanwhile. The pointer is placed in screen pixels and
// the world stepped before each handler runs, so the handler works from the new position. The
// press must come before the drag, since the turn is measured from the pointer's angle at the
// press.
TEST(RotateWheel, ANinetyDegreeDragTurnsItNinetyDegreesHeldStillWhilePressed) {
    testing_support::TestWorld w;
    auto* cameraObject = w.Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    auto* wheelObject = w.Create("Wheel");
    auto* body = wheelObject->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* wheel = wheelObject->AddComponent<RotateWheel>();
    int pressed = 0;
    wheel->onMouseDownEvent.AddListener([&] { ++pressed; });
    w.Step();

    const engine::Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    w.PressPointer({centre.x + 100, centre.y});
    w.Step();
    wheel->OnMouseDown();
    // Exactly one call shows that the step with the pointer down did not run the handler as well.
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(body->BodyType(), engine::RigidbodyType2D::Static);
    EXPECT_NEAR(wheel->baseAngle, 0, 1e-3);

    w.MovePointer({centre.x, centre.y + 100});
    w.Step();
    wheel->OnMouseDrag();
    EXPECT_EQ(body->BodyType(), engine::RigidbodyType2D::Kinematic);
    // The pointer went from 0 degrees, right of the centre, to 90 degrees, straight above it, so
    // the right axis must go from (1, 0) to (0, 1).
    const engine::Vector3 right = wheelObject->GetTransform()->Right();
    EXPECT_NEAR(std::atan2(right.y, right.x) * 180 / 3.14159265f, 90, 0.01);

    // A press let go without a drag gives the body back too.
    wheel->OnMouseDown();
    wheel->OnMouseUp();
    EXPECT_EQ(body->BodyType(), engine::RigidbodyType2D::Kinematic);
}

// This world has no camera and no pressed pointer either, yet both handlers must return and leave
// the rotation untouched.
TEST(RotateWheel, AWheelWithoutABodyLogsAndIgnoresThePointer) {
    testing_support::TestWorld w;
    auto* wheelObject = w.Create("Wheel");
    auto* wheel = wheelObject->AddComponent<RotateWheel>();
    w.Step();
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "no rigid body"), 1);
    wheel->OnMouseDown();
    wheel->OnMouseDrag();
    EXPECT_EQ(wheelObject->GetTransform()->Rotation().z, 0);
}
