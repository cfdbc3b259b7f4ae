// A car on ground in a headless world: the car template as the hub places it, a follow camera, the layers
// cars drive on, and a finger given in world points.
#pragma once

#include "support/TestWorld.h"

#include "hub/avatar/CarData.h"
#include "hub/car/CarConfigInfoManager.h"
#include "hub/car/CarControl.h"
#include "widgets/camera/FollowCameraTag.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneFile.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace car_tests {

constexpr int kGroundLayer = 8;
constexpr int kCarLayer = 10; // "carBody" in the physics settings

class CarFixture : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    engine::Camera* camera = nullptr;
    CarConfigInfoManager* manager = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        engine::SceneObject* cam = tw.Create("Camera");
        cam->GetTransform()->SetPosition({0, 2, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
        cam->AddComponent<FollowCameraTag>();
        manager = tw.Create("Cars")->AddComponent<CarConfigInfoManager>();
        manager->ground = 1 << kGroundLayer;
        manager->carBody = 1 << kCarLayer;
        Ground({{-100, 0}, {400, 0}});
    }

    /// Static ground along the points.
    void Ground(std::vector<engine::Vector2> points) {
        engine::SceneObject* ground = tw.Create("Ground");
        ground->SetLayer(kGroundLayer);
        ground->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        ground->AddComponent<engine::EdgeCollider2D>()->SetPoints(std::move(points));
    }

    /// The template placed as the hub does, named as its car type, standing on its wheels at x.
    CarControl* Car(const std::string& type = "LadyBug", engine::Vector2 at = {0, 0.7f}, float rotation = 0) {
        engine::SceneObject* car = engine::scene::InstantiateTemplate(tw.world(), type);
        EXPECT_NE(car, nullptr);
        if (!car) return nullptr;
        car->SetName(type);
        car->GetTransform()->SetPosition({at.x, at.y, 0});
        car->GetTransform()->SetEulerAngles({0, 0, rotation});
        auto* control = car->GetComponent<CarControl>();
        auto record = [this](engine::SceneEvent<>& e, const char* name) {
            e.AddListener([this, name] { events.emplace_back(name); });
        };
        record(control->OnTouchStart, "TouchStart");
        record(control->OnTouchDrift, "TouchDrift");
        record(control->OnTouchEnd, "TouchEnd");
        record(control->OnStartOffGround, "OffGround");
        record(control->OnStartLanded, "Landed");
        return control;
    }

    static engine::Rigidbody2D* Body(CarControl* car) { return car->GetComponent<engine::Rigidbody2D>(); }
    engine::Vector2 Screen(engine::Vector2 world) const {
        const engine::Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 10});
        return {s.x, s.y};
    }
    void Press(engine::Vector2 world) { tw.PressPointer(Screen(world)); }
    void Move(engine::Vector2 world) { tw.MovePointer(Screen(world)); }
    void Release() { tw.ReleasePointer(); }
    /// Keeps the camera beside the car, as the hub's follow camera does.
    void Follow(CarControl* car) {
        const engine::Vector3 p = car->Owner()->GetTransform()->Position();
        camera->Owner()->GetTransform()->SetPosition({p.x, 2, -10});
    }
    /// Lets the car settle on its wheels and the delayed set-up run.
    void Settle(int frames = 60) { tw.Steps(frames); }
};

} // namespace car_tests
