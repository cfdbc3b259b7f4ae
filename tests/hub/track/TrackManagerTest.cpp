// The endless track: inclines from glue points, joining pieces, the draw by camera height and the exchange
// of the leftmost piece as the camera moves on.
#include "TrackFixture.h"

#include "engine/core/Debug.h"

#include <set>

using namespace track_tests;
using InfiniteMap::InclineType;

namespace {

TEST_F(TrackFixture, TheInclineFollowsTheRiseBetweenTheEndGluePoints) {
    const struct {
        float rise;
        InclineType expected;
    } cases[] = {{0.1f, InclineType::None}, {-0.1f, InclineType::None}, {0.11f, InclineType::Upwards},
                 {-0.11f, InclineType::Downwards}, {0, InclineType::None}};
    for (const auto& c : cases) EXPECT_EQ(Piece("P", 10, c.rise)->GetInclineType(), c.expected) << c.rise;

    // Ordered by world x whatever their order below the piece: a middle point does not count.
    engine::SceneObject* o = tw.Create("Unordered");
    Glue(o, "Right", {8, -3, 0});
    Glue(o, "Middle", {4, 9, 0});
    Glue(o, "Left", {0, 0, 0});
    auto* piece = o->AddComponent<InfiniteMap::TrackPiece>();
    EXPECT_EQ(piece->GetInclineType(), InclineType::Downwards);
    EXPECT_EQ(piece->HeadConnectionPoint()->Owner()->Name(), "Left");
    EXPECT_EQ(piece->TailConnectionPoint()->Owner()->Name(), "Right");

    auto* bare = tw.Create("Bare")->AddComponent<InfiniteMap::TrackPiece>();
    EXPECT_EQ(bare->GetInclineType(), InclineType::NotSet);
    EXPECT_EQ(bare->TailConnectionPoint(), nullptr);
}

TEST_F(TrackFixture, AttachingPutsTheNewHeadOnTheTailAlsoUnderAMovedParent) {
    auto* a = Piece("A", 10, 2);
    a->Owner()->GetTransform()->SetPosition({3, 1, 0});
    engine::SceneObject* parent = tw.Create("Parent");
    parent->GetTransform()->SetPosition({-7, 4, 0});
    for (engine::SceneObject* under : {static_cast<engine::SceneObject*>(nullptr), parent}) {
        auto* b = Piece("B", 10, -1, under);
        b->Owner()->GetTransform()->SetLocalPosition({1, 2, 0});
        a->AttachToTail(b);
        EXPECT_EQ(a->NextPiece.Get(), b);
        const engine::Vector3 head = b->HeadConnectionPoint()->Position(), tail = a->TailConnectionPoint()->Position();
        EXPECT_NEAR(head.x, tail.x, 1e-4f);
        EXPECT_NEAR(head.y, tail.y, 1e-4f);
        EXPECT_NEAR(tail.x, 13, 1e-4f);
        EXPECT_NEAR(tail.y, 3, 1e-4f);
    }
}

TEST_F(TrackFixture, TheCameraHeightPicksTheIncline) {
    auto* manager = Manager({{"Flat", 0}, {"Up", 2}, {"Down", -2}});
    manager->Initialize();
    const struct {
        float y;
        std::set<std::string> expected;
    } cases[] = {{25, {"Down(Clone)"}}, {-5, {"Up(Clone)"}}, {10, {"Flat(Clone)", "Up(Clone)", "Down(Clone)"}}, {20, {"Flat(Clone)", "Up(Clone)", "Down(Clone)"}}};
    for (const auto& c : cases) {
        MoveCamera(0, c.y);
        std::set<std::string> drawn;
        for (int i = 0; i < 60; ++i) {
            auto* piece = manager->SpawnRandomTrackPiece(true);
            drawn.insert(piece->Owner()->Name());
            tw->DestroyImmediate(piece->Owner());
        }
        EXPECT_EQ(drawn, c.expected) << c.y;
    }

    // No template fits: any template.
    auto* level = Manager({{"FlatA", 0}, {"FlatB", 0.05f}});
    level->Initialize();
    MoveCamera(0, 25);
    std::set<std::string> drawn;
    for (int i = 0; i < 40; ++i) drawn.insert(level->SpawnRandomTrackPiece(true)->Owner()->Name());
    EXPECT_EQ(drawn.size(), 2u);
}

TEST_F(TrackFixture, TheStartChainCarriesNoObstaclesAndTheTemplatesKeepTheirChoice) {
    auto* manager = Manager({{"Flat", 0}, {"Up", 2}});
    manager->Initialize();
    const auto chain = Chain(manager);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(manager->TailPiece(), chain[1]);
    for (auto* p : chain) {
        EXPECT_FALSE(p->allowRoadObstacles);
        EXPECT_TRUE(p->Owner()->ActiveInHierarchy());
        EXPECT_EQ(p->Owner()->Parent(), manager->Owner());
    }
    EXPECT_NEAR(chain[0]->Owner()->GetTransform()->Position().x, 0, 1e-4f);
    EXPECT_NEAR(chain[1]->HeadConnectionPoint()->Position().x, 20, 1e-4f);
    for (const auto& t : manager->trackPieceTemplates) {
        EXPECT_FALSE(t->Owner()->ActiveSelf());
        EXPECT_TRUE(t->allowRoadObstacles);
    }
    EXPECT_FALSE(manager->SpawnRandomTrackPiece(false)->allowRoadObstacles);
    EXPECT_TRUE(manager->SpawnRandomTrackPiece(true)->allowRoadObstacles);
    for (const auto& t : manager->trackPieceTemplates) EXPECT_TRUE(t->allowRoadObstacles);

    // A template that never allows obstacles gives none to its copies either.
    manager->trackPieceTemplates[0]->allowRoadObstacles = false;
    manager->trackPieceTemplates.resize(1);
    manager->Initialize();
    EXPECT_FALSE(manager->SpawnRandomTrackPiece(true)->allowRoadObstacles);
}

TEST_F(TrackFixture, OnePieceIsExchangedPerFrameOnceTheHeadHasLeftTheView) {
    auto* manager = Manager({{"Flat", 0}});
    manager->Initialize();
    MoveCamera(0, 0);
    tw.Steps(5);
    EXPECT_EQ(Chain(manager).size(), 2u);

    // Far on: every piece is out of view, yet one goes per frame and the chain keeps its length.
    MoveCamera(500, 0);
    std::vector<engine::ObjectId> heads;
    for (int frame = 0; frame < 4; ++frame) {
        heads.push_back(manager->HeadPiece()->Id());
        tw.Step();
        const auto chain = Chain(manager);
        ASSERT_EQ(chain.size(), 2u);
        EXPECT_NE(manager->HeadPiece()->Id(), heads.back());
        EXPECT_NEAR(chain[1]->HeadConnectionPoint()->Position().x, chain[0]->TailConnectionPoint()->Position().x, 1e-3f);
    }
    tw.Step();
    // Copies made while scrolling may carry obstacles.
    EXPECT_TRUE(manager->TailPiece()->allowRoadObstacles);
    // Only the chain is left under the manager besides its template.
    EXPECT_EQ(manager->Owner()->ChildCount(), 3);
}

TEST_F(TrackFixture, MissingTemplatesAndGluePointsAndCameraAreReported) {
    auto* empty = tw.Create("Empty")->AddComponent<InfiniteMap::TrackManager>();
    empty->Initialize();
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "No template track pieces can be found: ~/Empty"), 1);
    EXPECT_EQ(empty->SpawnRandomTrackPiece(true), nullptr);
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "No back up piece was found."), 1);

    // One glue point: left out with an error, the others still serve.
    auto* manager = Manager({{"Flat", 0}});
    engine::SceneObject* lone = tw.Create("Lone", manager->Owner());
    Glue(lone, "Only", {0, 0, 0});
    manager->trackPieceTemplates.emplace(manager->trackPieceTemplates.begin(), lone->AddComponent<InfiniteMap::TrackPiece>());
    manager->Initialize();
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "Lone has fewer than two glue points"), 1);
    for (auto* p : Chain(manager)) EXPECT_EQ(p->Owner()->Name(), "Flat(Clone)");

    // No follow camera: the road stands still and says so once.
    tw->DestroyImmediate(camera->Owner());
    tw.Steps(3);
    EXPECT_EQ(tw.CountLog(engine::LogType::Warning, "no camera is tagged as the follow camera"), 1);
    EXPECT_EQ(Chain(manager).size(), 2u);
}

TEST_F(TrackFixture, TemplateResourcesServeAsTemplates) {
    engine::SceneObject* o = tw.Create("Track");
    auto* manager = o->AddComponent<InfiniteMap::TrackManager>();
    manager->trackPieceTemplateResources = {"Track/Flat", "Track/Missing"};
    // Awake ran on add, before the names were set: run it as a scene load would.
    manager->Awake();
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "\"Track/Missing\" was not found"), 1);
    ASSERT_EQ(manager->trackPieceTemplates.size(), 1u);
    EXPECT_FALSE(manager->trackPieceTemplates[0]->Owner()->ActiveSelf());
    EXPECT_EQ(manager->trackPieceTemplates[0]->GetInclineType(), InclineType::None);
}

} // namespace
