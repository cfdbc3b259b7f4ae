// Environments and the road dressing: the Spring fallback, colliders and scenery per piece, obstacles and
// midground scenery as the camera passes.
#include "TrackFixture.h"

#include "hub/avatar/CarData.h"
#include "hub/track/EnvironmentData.h"
#include "hub/track/EnvironmentRoad.h"
#include "hub/track/ForegroundDecoration.h"
#include "hub/track/MidgroundDecoration.h"
#include "hub/track/Parallax.h"
#include "hub/track/RoadMarkers.h"
#include "hub/track/RandomStartScale.h"
#include "hub/track/RoadObstacle.h"
#include "hub/track/SpawnedItemHosts.h"

#include "engine/core/Debug.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"

#include <functional>
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

using namespace track_tests;

namespace {

// Sets up a Spring environment, hosts for spawned scenery and pieces of road, then checks what
// dressing a piece adds and how the added things behave later. Tests change the loaded
// configuration first, then build a piece; the dressing happens in the step that follows, so
// results are read after it. Midground decorations and obstacles go under the shared hosts and not
// under the piece, so their counts add up over the pieces of one test. Later tests drive
// obstacles, decorations and random scaling without a dressed piece.
class RoadDressing : public TrackFixture {
protected:
    EnvironmentData* data = nullptr;
    EnvironmentConfig* config = nullptr;
    engine::SceneObject* midgroundHost = nullptr;
    engine::SceneObject* obstacleHost = nullptr;

    void SetUp() override {
        TrackFixture::SetUp();
        data = tw.Create("Environment")->AddComponent<EnvironmentData>();
        // The name has to be set before Config is called, since the configuration is looked up by
        // it.
        data->Environment = "Spring";
        config = data->Config();
        ASSERT_NE(config, nullptr);
        auto* hosts = tw.Create("Hosts")->AddComponent<SpawnedItemHosts>();
        midgroundHost = tw.Create("Midground", hosts->Owner());
        obstacleHost = tw.Create("Obstacles", hosts->Owner());
        hosts->MidgroundDecorationsHost.Reset(midgroundHost->GetTransform());
        hosts->RoadObstaclesHost.Reset(obstacleHost->GetTransform());
    }

    /// A flat piece `width` wide at x: one ground sprite and one road (unit squares stretched to the width),
    /// with the road's edge decorations "Flowers" and "Grass".
    InfiniteMap::EnvironmentRoad* DressedPiece(float width, float x = 0, bool obstacles = true) {
        auto* piece = Piece("Piece", width, 0);
        piece->allowRoadObstacles = obstacles;
        piece->Owner()->GetTransform()->SetPosition({x, 0, 0});
        for (const char* name : {"Ground", "Road"}) {
            engine::SceneObject* o = tw.Create(name, piece->Owner());
            // The piece's origin is its left end, so a sprite centred at width / 2 covers 0 to
            // width. Centred at -1 and 2 high, it has its top edge at y = 0, the surface that
            // scenery is expected to stand on.
            o->GetTransform()->SetLocalPosition({width / 2, -1, 0});
            o->GetTransform()->SetLocalScale({width, 2, 1});
            o->AddComponent<engine::SpriteRenderer>();
            if (name == std::string("Ground")) o->AddComponent<WhiteGround>();
            else o->AddComponent<Road>();
        }
        engine::SceneObject* edges = tw.Create("EdgeDecorations", piece->Owner()->Find("Road"));
        // Flowers starts off and Grass on, the reverse of what the dressing test expects, so both
        // have to be switched for it to pass.
        tw.Create("Flowers", edges)->SetActive(false);
        tw.Create("Grass", edges);
        // Added last, when the sprites, their markers and the edge decorations are already in
        // place for it to find.
        return piece->Owner()->AddComponent<InfiniteMap::EnvironmentRoad>();
    }
    int Midgrounds() const { return midgroundHost->ChildCount(); }
};

TEST_F(RoadDressing, AMissingEnvironmentLoadsSpringAndLogsOnce) {
    // Removes the fixture's own instance at once. If it stayed, creating the next one would
    // already log that another existed, and the count of one further down would be 2.
    tw->DestroyImmediate(data->Owner());
    auto* other = tw.Create("Other")->AddComponent<EnvironmentData>();
    other->Environment = "Atlantis";
    EnvironmentConfig* loaded = other->Config();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Owner()->Name(), "Spring(Clone)");
    // Asking again gives the same object, so the fallback is not loaded twice and the error is not
    // repeated.
    EXPECT_EQ(other->Config(), loaded);
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "Couldn't find Environment named Atlantis."), 1);
    EXPECT_EQ(other->Info1(), "Driving");
    EXPECT_EQ(EnvironmentData::Instance(), other);
    // The configuration is read, never played: its background layer stays asleep.
    EXPECT_FALSE(loaded->Owner()->ActiveInHierarchy());
    EXPECT_EQ(loaded->Backgrounds().size(), 1u);

    // A second one takes over.
    auto* third = tw.Create("Third")->AddComponent<EnvironmentData>();
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "Another EnvironmentData already existed."), 1);
    EXPECT_EQ(EnvironmentData::Instance(), third);
}

TEST_F(RoadDressing, APieceGetsCollidersSceneryAndItsGroundColour) {
    // The upper bound is exclusive: 7 to 8 always gives 7, and 3 to 4 always gives 3. This makes
    // the random counts exact. Where both bounds are equal, as for the obstacles at 0, that number
    // is used.
    config->MinForegroundDecorations = 7;
    config->MaxForegroundDecorations = 8;
    config->MinMidgroundDecorations = 3;
    config->MaxMidgroundDecorations = 4;
    config->MinObstacleItems = config->MaxObstacleItems = 0;
    config->RoadEdgeDecorations = {"Flowers"};
    MoveCamera(-1000, 0); // nothing near the view yet
    auto* road = DressedPiece(40);
    tw.Step();

    engine::SceneObject* piece = road->Owner();
    const int ground = engine::LayerMask::NameToLayer("ground");
    for (const char* name : {"Ground", "Road"}) {
        engine::SceneObject* o = piece->Find(name);
        EXPECT_EQ(o->Layer(), ground) << name;
        auto* collider = o->GetComponent<engine::PolygonCollider2D>();
        ASSERT_NE(collider, nullptr) << name;
        // -1 in world units, whatever the sprite's stretch.
        EXPECT_NEAR(collider->Offset().y, name == std::string("Ground") ? -0.5f : -1.0f, 1e-5f);
    }
    // Only names listed in RoadEdgeDecorations stay on: the listed one is switched on and the
    // unlisted one is switched off.
    EXPECT_TRUE(piece->Find("Road/EdgeDecorations/Flowers")->ActiveSelf());
    EXPECT_FALSE(piece->Find("Road/EdgeDecorations/Grass")->ActiveSelf());

    std::vector<InfiniteMap::ForegroundDecoration*> foreground;
    piece->GetComponentsInChildren(foreground);
    EXPECT_EQ(foreground.size(), 7u);
    // The configured number holds for a width of 20 and grows with the piece: 3 * 40 / 20 = 6. The
    // foreground count above stays at 7 despite the double width.
    EXPECT_EQ(Midgrounds(), 6);
    EXPECT_EQ(obstacleHost->ChildCount(), 0);
    // Scenery stands on the road's visible surface (the collider sits 1 below it), upright on the flat.
    for (const auto& child : midgroundHost->Children()) {
        const engine::Vector3 at = child->GetTransform()->Position();
        EXPECT_NEAR(at.y, 0, 1e-3f);
        EXPECT_GE(at.x, 0);
        EXPECT_LE(at.x, 40);
        EXPECT_NEAR(child->GetTransform()->EulerAngles().z, 0, 1e-3f);
    }
    // The colour is read from the material, not from the renderer's own colour, because that is
    // where the ground's tint is put.
    const engine::Color tint = piece->Find("Ground")->GetComponent<engine::SpriteRenderer>()->GetMaterial()->GetColor();
    EXPECT_EQ(tint, config->GroundColor);

    // A piece a quarter as wide gets ceil(1.5) midground decorations.
    DressedPiece(10, 100);
    tw.Step();
    // The second piece adds 3 * 10 / 20 = 1.5, rounded up to 2, to the 6 already under the shared
    // host.
    EXPECT_EQ(Midgrounds(), 8);
}

TEST_F(RoadDressing, ObstaclesComeOnlyWhereThePieceAllowsThemAndRaysThatMissPlaceNothing) {
    config->MinObstacleItems = config->MaxObstacleItems = 2;
    // Overrides the maximum just set: with the exclusive upper bound, 2 to 3 always gives 2.
    config->MaxObstacleItems = 3;
    config->MinMidgroundDecorations = config->MaxMidgroundDecorations = 0;
    MoveCamera(-1000, 0);
    DressedPiece(20, 0, false);
    tw.Step();
    EXPECT_EQ(obstacleHost->ChildCount(), 0);
    // Placed at 50 to 70, clear of the first piece at 0 to 20, so the two obstacles can only
    // belong to this one.
    DressedPiece(20, 50, true);
    tw.Step();
    EXPECT_EQ(obstacleHost->ChildCount(), 2);
    for (const auto& child : obstacleHost->Children()) EXPECT_NE(child->GetComponent<RoadObstacle>(), nullptr);

    // Without a road under it a ray finds nothing, and nothing is dropped.
    auto* bare = Piece("Bare", 20, 0);
    bare->Owner()->GetTransform()->SetPosition({300, 0, 0});
    bare->Owner()->AddComponent<InfiniteMap::EnvironmentRoad>();
    tw.Step();
    EXPECT_EQ(obstacleHost->ChildCount(), 2);
}

TEST_F(RoadDressing, AnObstacleReactsOnceToTheCarAndGoesAfterTheBackWall) {
    // The trigger callbacks are called by hand below, so the outcome depends on which collider is
    // passed in and not on where the objects lie.
    engine::SceneObject* o = tw.Create("Cone");
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    auto* own = o->AddComponent<engine::BoxCollider2D>();
    auto* obstacle = o->AddComponent<RoadObstacle>();
    obstacle->carDragCoefficientMultiplier = 0.5f;

    engine::SceneObject* car = tw.Create("Car");
    auto* carBody = car->AddComponent<engine::Rigidbody2D>();
    carBody->SetGravityScale(0);
    carBody->SetVelocity({4, 0});
    // The collider sits on a child without a body of its own, so the obstacle has to find the
    // car's body further up. The listener must receive that body.
    auto* wheel = tw.Create("FrontWheel", car)->AddComponent<engine::CircleCollider2D>();
    auto* post = tw.Create("Post")->AddComponent<engine::BoxCollider2D>();

    std::vector<engine::Rigidbody2D*> raised;
    obstacle->onObstacleTrigger.AddListener([&](engine::Rigidbody2D* rb) { raised.push_back(rb); });
    obstacle->OnTriggerEnter2D(post); // neither the car nor the wall
    obstacle->OnTriggerEnter2D(wheel);
    // A second wheel of the same car would arrive like this. If it counted, the speed would be
    // halved twice, from 4 to 1, and the event would be raised again.
    obstacle->OnTriggerEnter2D(wheel);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], carBody);
    // The multiplier acts on the velocity once: 4 * 0.5 = 2.
    EXPECT_NEAR(carBody->Velocity().x, 2, 1e-4f);
    EXPECT_EQ(tw.CountLog(engine::LogType::Log, "Triggered Cone obstacle"), 1);

    auto* wall = tw.Create("BackWall")->AddComponent<engine::BoxCollider2D>();
    obstacle->OnTriggerEnter2D(wall);
    EXPECT_TRUE(own->IsTrigger());
    // Once the wall has passed, the obstacle is taken out of the simulation at once, while the
    // object itself stays for a while.
    EXPECT_FALSE(body->Simulated());
    // The reference turns false when the object is destroyed, so it can be tested after the raw
    // pointer has gone stale.
    engine::Ref<engine::SceneObject> cone(o);
    // 55 steps of 0.05 make 2.75 and the ten that follow bring it to 3.25, so the removal has to
    // fall between the two.
    tw.Steps(55, 0.05);
    EXPECT_TRUE(cone);
    tw.Steps(10, 0.05);
    EXPECT_FALSE(cone);
}

TEST_F(RoadDressing, AMidgroundDecorationDriftsWhileNearAndGoesOnceItHasLeft) {
    // The counter is static and shared by every decoration, so its value depends on what ran
    // before. It is read here and not assumed.
    const int order = MidgroundDecoration::distinctSortOrder;
    engine::SceneObject* o = tw.Create("Tree");
    o->GetTransform()->SetPosition({30, 0, 0});
    auto* tree = o->AddComponent<MidgroundDecoration>();
    auto* parallax = o->GetComponent<Parallax>();
    ASSERT_NE(parallax, nullptr);
    // The component is there from the start but off, so a decoration far from the camera does not
    // drift.
    EXPECT_FALSE(parallax->Enabled());
    EXPECT_FLOAT_EQ(parallax->ratioX, 0.03f);
    EXPECT_EQ(o->GetComponent<engine::SortingGroup>()->SortingOrder(), order);
    // The next decoration gets the following number, so neighbours do not share a sorting order.
    // After 999 the counter starts again at 0.
    EXPECT_EQ(MidgroundDecoration::distinctSortOrder, (order + 1) % 1000);
    int appeared = 0;
    tree->onAppear.AddListener([&] { ++appeared; });

    engine::Ref<engine::SceneObject> ref(o);
    // With the camera at 0 the tree is 30 away, which is too far. At 22 the distance is 8, and the
    // tree counts as near.
    MoveCamera(0, 0);
    tw.Steps(3);
    EXPECT_FALSE(tree->nearby);
    MoveCamera(22, 0); // the tree comes in from the right
    tw.Steps(3);
    EXPECT_TRUE(tree->nearby);
    EXPECT_TRUE(parallax->Enabled());
    EXPECT_EQ(appeared, 1);
    // Read after the parallax has been switched on, so only the camera's next move of 10 is
    // measured.
    const float before = o->GetTransform()->Position().x;
    MoveCamera(32, 0);
    tw.Steps(3);
    // The tree follows by ratioX times the camera's move, 10 * 0.03 = 0.3, in the same direction,
    // so it seems farther away than the road.
    EXPECT_NEAR(o->GetTransform()->Position().x - before, 10 * 0.03f, 1e-3f);
    // The camera is now about 50 past the tree. Having been near once, the decoration is
    // destroyed; before its first appearance the distance of 30 did not remove it.
    MoveCamera(80, 0);
    tw.Steps(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(appeared, 1);
}

TEST_F(RoadDressing, SceneryStartsAtARandomSizeAndSometimesMirrored) {
    int flipped = 0;
    for (int i = 0; i < 200; ++i) {
        engine::SceneObject* o = tw.Create("Flower");
        // A depth of 3 matches neither of the other scales, so a change to z would show.
        o->GetTransform()->SetLocalScale({1, 1, 3});
        auto* scale = o->AddComponent<RandomStartScale>();
        // The base scales are set before the step, because the start size is worked out from them
        // when the component starts.
        scale->currentXScale = 2;
        scale->currentYScale = 0.5f;
        tw.Step();
        const engine::Vector3 s = o->GetTransform()->LocalScale();
        EXPECT_GE(scale->currentVisualize, 0.8f);
        EXPECT_LE(scale->currentVisualize, 1.2f);
        // One random factor serves both axes, which keeps the proportions. With a base of 2 the
        // width lies between 1.6 and 2.4; its sign is ignored here because mirroring makes x
        // negative.
        EXPECT_NEAR(std::abs(s.x), 2 * scale->currentVisualize, 1e-5f);
        EXPECT_NEAR(s.y, 0.5f * scale->currentVisualize, 1e-5f);
        EXPECT_EQ(s.z, 3);
        if (s.x < 0) ++flipped;
    }
    // An even chance gives about 100 mirrored out of 200. The limits of 60 and 140 lie more than
    // five standard deviations away, so chance alone will hardly break them.
    EXPECT_GT(flipped, 60);
    EXPECT_LT(flipped, 140);
}

} // namespace

// The Spring cone is placed by copying the environment's entry: the copy must stay a trigger of the
// entry's shape, or the car runs into it and stops on the road.
TEST_F(RoadDressing, SpringsConeCopiedOntoTheRoadLetsTheCarPass) {
    engine::SceneObject* spring = engine::scene::InstantiateTemplate(tw.world(), "Environments/Spring");
    ASSERT_NE(spring, nullptr);
    // Searches depth first for the cone that carries a RoadObstacle. It is a std::function because
    // the lambda has to call itself by name.
    std::function<engine::SceneObject*(engine::SceneObject*)> find = [&](engine::SceneObject* o) -> engine::SceneObject* {
        if (o->Name() == "Cone" && o->GetComponent<RoadObstacle>()) return o;
        for (const auto& c : o->Children())
            if (engine::SceneObject* f = find(c.get())) return f;
        return nullptr;
    };
    engine::SceneObject* entry = find(spring);
    ASSERT_NE(entry, nullptr);
    const auto* entryCollider = entry->GetComponent<engine::BoxCollider2D>();
    // Checks the entry first: if it were no trigger itself, the copy could not show whether the
    // setting is kept.
    ASSERT_TRUE(entryCollider && entryCollider->IsTrigger());

    engine::SceneObject* cone = engine::Instantiate(entry, nullptr);
    cone->GetTransform()->SetPosition({0, 0, 0});
    const auto* copied = cone->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->IsTrigger());
    EXPECT_EQ(copied->Size(), entryCollider->Size());
    EXPECT_EQ(copied->Offset(), entryCollider->Offset());
    // The copy's field has to point at its own collider. If it still pointed at the entry's, later
    // changes made through it would affect the environment's entry and not the cone on the road.
    EXPECT_EQ(cone->GetComponent<RoadObstacle>()->_collider2D.Get(), copied);

    engine::SceneObject* car = tw.Create("CarBody");
    car->GetTransform()->SetPosition({-3, 0.5f, 0});
    auto* body = car->AddComponent<engine::Rigidbody2D>();
    // There is no ground in this scene, so without this the car would fall instead of keeping its
    // height of 0.5.
    body->SetGravityScale(0);
    car->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
    tw.Step();
    body->SetVelocity({5, 0});
    for (int i = 0; i < 90; ++i) tw.Step();
    // The car starts at -3 and the cone stands at 0, so it gets beyond 3 only by passing through;
    // a solid cone would hold it back.
    EXPECT_GT(body->Position().x, 3.0f);
    // Shows that the car did touch the cone on its way and did not simply miss it.
    EXPECT_TRUE(cone->GetComponent<RoadObstacle>()->hasTriggered);
}
