// Shared pieces of the road tests: a follow camera, glued pieces made in code and a track manager.
#pragma once

#include "hub/track/GluePoint.h"
#include "hub/track/TrackCamera.h"
#include "hub/track/TrackManager.h"
#include "hub/track/TrackPiece.h"
#include "widgets/camera/FollowCameraTag.h"

#include "foundation/config/PhysicsSettingsStartUp.h"

#include "support/TestWorld.h"

#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

namespace track_tests {

class TrackFixture : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        ZestLib::PhysicsSettingsStartUp::Load();
        engine::Random::InitState(62);
        engine::SceneObject* o = tw.Create("FollowCamera");
        camera = o->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
        o->AddComponent<FollowCameraTag>();
        tw.Create("TrackCamera")->AddComponent<TrackCamera>()->Camera.Reset(camera);
    }

    void MoveCamera(float x, float y) { camera->Owner()->GetTransform()->SetPosition({x, y, -10}); }

    /// A piece with glue points at its origin and at (width, rise), under parent.
    InfiniteMap::TrackPiece* Piece(std::string name, float width, float rise, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = tw.Create(std::move(name), parent);
        Glue(o, "Head", {0, 0, 0});
        Glue(o, "Tail", {width, rise, 0});
        return o->AddComponent<InfiniteMap::TrackPiece>();
    }
    void Glue(engine::SceneObject* piece, std::string name, engine::Vector3 at) {
        engine::SceneObject* g = tw.Create(std::move(name), piece);
        g->GetTransform()->SetLocalPosition(at);
        g->AddComponent<GluePoint>();
    }
    /// A manager with templates that are its own children.
    InfiniteMap::TrackManager* Manager(std::initializer_list<std::pair<const char*, float>> templates, float width = 20) {
        engine::SceneObject* o = tw.Create("Track");
        auto* manager = o->AddComponent<InfiniteMap::TrackManager>();
        for (auto [name, rise] : templates) manager->trackPieceTemplates.emplace_back(Piece(name, width, rise, o));
        return manager;
    }
    /// The chain from the head along NextPiece.
    static std::vector<InfiniteMap::TrackPiece*> Chain(InfiniteMap::TrackManager* manager) {
        std::vector<InfiniteMap::TrackPiece*> out;
        for (auto* p = manager->HeadPiece(); p && out.size() < 100; p = p->NextPiece.Get()) out.push_back(p);
        return out;
    }
};

} // namespace track_tests
