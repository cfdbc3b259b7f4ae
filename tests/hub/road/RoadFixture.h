// The road hub template made in a headless world over the small progress course, with its car standing on
// the first piece, and helpers to drive the menu without steering the car by finger.
#pragma once

#include "hub/car/CarControl.h"
#include "hub/road/Building.h"
#include "hub/road/FollowCameraWithBorder.h"
#include "hub/road/RoadMenuLogic.h"
#include "hub/road/RoadMenuResumeHelper.h"
#include "hub/road/ZoomCamera.h"
#include "hub/track/EnvironmentConfig.h"
#include "hub/track/EnvironmentData.h"
#include "widgets/camera/FollowCameraTag.h"

#include "learning/ProgressFixture.h"

#include "foundation/config/PhysicsSettingsStartUp.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/Preferences.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace road_tests {

using InfiniteMap::RoadMenuLogic;
using InfiniteMap::RoadMenuResumeData;
using InfiniteMap::RoadMenuResumeHelper;

class RoadFixture : public progress_fixture::StudentFlow {
protected:
    engine::SceneObject* hub = nullptr;
    RoadMenuLogic* road = nullptr;
    CarControl* car = nullptr;

    void SetUp() override {
        StudentFlow::SetUp();
        engine::Screen::SetSize(1280, 720);
        ZestLib::PhysicsSettingsStartUp::Load();
        engine::Random::InitState(64);
    }

    /// The hub made as a visit makes it (its start events run Initialize), settled for half a second.
    void MakeHub(const char* lesson = "Thumb_Counting") {
        hub = engine::scene::InstantiateTemplate(w.world(), "RoadHub");
        ASSERT_NE(hub, nullptr);
        road = hub->GetComponent<RoadMenuLogic>();
        ASSERT_NE(road, nullptr);
        if (lesson) road->LessonNameParam->SetValue(lesson);
        EnvironmentData::Instance()->Config()->MaxObstacleItems = 0;
        w.Steps(30);
        car = road->CurrentCar();
        ASSERT_NE(car, nullptr);
    }
    /// The visit ends: the hub goes (and writes its record when someone is logged in).
    void LeaveHub() {
        w->Destroy(hub);
        w.Step();
        hub = nullptr;
        road = nullptr;
        car = nullptr;
    }
    /// Holds the car still, so that the menu's clock sees only the speed the test gives it.
    void HoldCar(float speed, const char* state = "Normal") {
        car->SetEnabled(false);
        car->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
        car->currentSpeed = speed;
        car->accelerationState = state;
    }
    Building* PlaceLesson() {
        road->CreateLessonBuilding();
        return road->CurrentBuilding();
    }
    /// Puts the car just before the current building's entrance.
    void MoveCarToEntrance() {
        Building* building = road->CurrentBuilding();
        const engine::Vector3 entrance = building->Entrance->Position();
        auto* body = car->GetComponent<engine::Rigidbody2D>();
        const float edge = car->rightEdge->Position().x - body->Position().x;
        body->SetPosition({entrance.x - edge - 0.5f, body->Position().y});
    }
    FollowCameraWithBorder* Rig() const { return road->followCamera.Get(); }
    ZoomCamera* Zoom() const { return Rig()->GetComponentInChildren<ZoomCamera>(); }
    static std::string Stored(const std::string& key) { return engine::Preferences::GetString(key); }
};

} // namespace road_tests
