// SpawnerOldSchool: template order, marker places, random places around the void, and the void's checks.
#include "behaviours/spawning/SpawnerOldSchool.h"

#include "support/TestWorld.h"

#include "engine/core/Random.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector3;
using Tessel::Tidbits::SpawnerOldSchool;
using Tessel::Tidbits::SpawnOrder;

namespace {

// Drives the spawner over three templates and checks the order, pose, parent and active state of
// the copies, and how the void limits random places. The world struct wires the spawner to a
// holder as parent and collects the copies through the spawn event, so the tests look at the
// collected list instead of searching the scene. Its listener holds the struct's own address, so
// the struct must stay where it was built. Tests that depend on chance seed the global generator
// before they spawn.
struct OldSchoolWorld {
    testing_support::TestWorld world;
    SceneObject* templates = world.Create("Templates");
    SceneObject* holder = world.Create("Holder");
    SceneObject* host = world.Create("Spawner");
    SpawnerOldSchool* spawner = host->AddComponent<SpawnerOldSchool>();
    std::vector<SceneObject*> spawned;

    OldSchoolWorld() {
        for (const char* name : {"A", "B", "C"}) {
            SceneObject* t = world.Create(name, templates);
            // The templates are inactive, so a copy is active only if the spawner switches it on.
            // The activateOnSpawn checks rest on this.
            t->SetActive(false);
            spawner->objectsToSpawn.emplace_back(t);
        }
        spawner->parent = holder->GetTransform();
        spawner->onObjectSpawned.AddListener([this](SceneObject* copy) { spawned.push_back(copy); });
    }
};

} // namespace

TEST(SpawnerOldSchool, SequentialOrderWrapsAndCopiesStandUnderTheParent) {
    OldSchoolWorld w;
    w.spawner->spawnOrder = SpawnOrder::Sequential;
    w.spawner->activateOnSpawn = true;
    // Four copies from three templates go A, B, C and back to A, which takes the order once past
    // its end.
    w.spawner->SpawnAtRandomPositions(4);
    ASSERT_EQ(w.spawned.size(), 4u);
    const char* expected[] = {"A(Clone)", "B(Clone)", "C(Clone)", "A(Clone)"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(w.spawned[i]->Name(), expected[i]);
        EXPECT_EQ(w.spawned[i]->Parent(), w.holder);
        EXPECT_TRUE(w.spawned[i]->ActiveInHierarchy());
    }
    EXPECT_EQ(w.spawner->spawnCount, 4);
    // The index names the template used last, here A at 0, so the next call begins with B.
    EXPECT_EQ(w.spawner->_objectToSpawnIndex, 0);

    w.spawner->activateOnSpawn = false;
    // Called without a number, it brings the list from four to seven copies, so three were made.
    w.spawner->SpawnAtRandomPositions();
    ASSERT_EQ(w.spawned.size(), 7u);
    EXPECT_FALSE(w.spawned[4]->ActiveSelf());
    EXPECT_EQ(w.spawned[4]->Name(), "B(Clone)");
}

TEST(SpawnerOldSchool, RandomPlacesStayInTheAreaOutsideTheVoidWithTheirRanges) {
    OldSchoolWorld w;
    // A fixed seed makes the sixty draws the same on each run.
    engine::Random::InitState(7);
    w.host->GetTransform()->SetPosition({10, -5, 1});
    // The scale counts as half the size of the area: x runs from 10 - 3 to 10 + 3, y from -7 to
    // -3, and z from 0.5 to 1.5.
    w.host->GetTransform()->SetLocalScale({3, 2, 0.5f});
    // Also half sizes around the same centre, which leaves out x from 8.5 to 11.5 where y lies
    // between -6 and -4.
    w.spawner->Void = {1.5f, 1};
    w.spawner->rotationMin = {0, 0, -30};
    w.spawner->rotationMax = {0, 0, 30};
    w.spawner->scaleMin = {0.5f, 0.5f, 1};
    w.spawner->scaleMax = {2, 2, 1};
    w.spawner->preserveAspectRatio = true;
    w.spawner->SpawnAtRandomPositions(60);
    ASSERT_EQ(w.spawned.size(), 60u);
    for (SceneObject* copy : w.spawned) {
        const Vector3 p = copy->GetTransform()->Position();
        EXPECT_TRUE(p.x >= 7 && p.x <= 13 && p.y >= -7 && p.y <= -3 && p.z >= 0.5f && p.z <= 1.5f) << p.x << " " << p.y;
        // The comparisons are strict, so a place exactly on the edge of the void counts as outside
        // it.
        EXPECT_FALSE(p.x > 8.5f && p.x < 11.5f && p.y > -6 && p.y < -4) << p.x << " " << p.y;
        float angle = copy->GetTransform()->EulerAngles().z;
        // A turn of -30 can read back as 330, and taking 360 off brings it into the range being
        // checked.
        if (angle > 180) angle -= 360;
        EXPECT_LE(std::abs(angle), 30.01f);
        const Vector3 s = copy->GetTransform()->LocalScale();
        EXPECT_TRUE(s.x >= 0.5f && s.x <= 2) << s.x;
        // One factor serves all three axes when the aspect ratio is kept, so z follows x although
        // its own range is fixed at 1.
        EXPECT_NEAR(s.y, s.x, 1e-4f);
        EXPECT_NEAR(s.z, s.x, 1e-4f);
    }
    EXPECT_EQ(w.world.CountLog(engine::LogType::Warning), 0);
    EXPECT_EQ(w.world.CountLog(engine::LogType::Error), 0);
}

// A void as large as the area leaves no room: after the first draw and 100 more the last is used.
TEST(SpawnerOldSchool, AVoidWithoutRoomStopsDrawingAfterTheCap) {
    OldSchoolWorld w;
    // In sequential order no random number goes into choosing a template, which the count of draws
    // below relies on.
    w.spawner->spawnOrder = SpawnOrder::Sequential;
    w.spawner->Void = {1, 1};
    engine::Random::InitState(11);
    // A copy of the generator's state, moved on by hand. With 100 redraws that is 2 * 101 + 7 =
    // 209 numbers for one copy.
    engine::RandomSource expected = engine::Random::Source();
    // x and y per draw, then z, three angles and three scale factors.
    for (int i = 0; i < 2 * (1 + SpawnerOldSchool::kMaxVoidRedraws) + 7; ++i) expected.NextU32();

    w.spawner->SpawnAtRandomPositions(1);
    ASSERT_EQ(w.spawned.size(), 1u);
    // Both generators give the same next number only if the spawner used up exactly as many as
    // were skipped here.
    EXPECT_EQ(engine::Random::Source().NextU32(), expected.NextU32());
    EXPECT_EQ(w.world.CountLog(engine::LogType::Warning, "found no place outside its void after 100 more draws"), 1);
    EXPECT_EQ(w.world.CountLog(engine::LogType::Error), 0);
}

TEST(SpawnerOldSchool, AVoidOutsideTheAreaIsReportedOnceAndClamped) {
    OldSchoolWorld w;
    w.host->GetTransform()->SetLocalScale({2, 1, 1});
    // Both values are out of range: -0.5 loses its sign, and 3 is cut to the area's half height of
    // 1.
    w.spawner->Void = {-0.5f, 3};
    // The first query corrects the Void field itself before testing the point, so 0.6 is already
    // outside the corrected 0.5. The later queries find a valid void and log nothing more.
    EXPECT_FALSE(w.spawner->PointInVoid(0.6f, 0));
    EXPECT_TRUE(w.spawner->PointInVoid(0.4f, 0.9f));
    EXPECT_FALSE(w.spawner->PointInVoid(0.4f, 1));
    EXPECT_EQ(w.spawner->Void, engine::Vector2(0.5f, 1));
    EXPECT_EQ(w.world.CountLog(engine::LogType::Error,
                               "SpawnerSpawner configured incorrectly. When using a Void on a Spawner the size of the void must be"),
              1);
}

TEST(SpawnerOldSchool, MarkersGiveThePoseAndOptionallyTheParent) {
    OldSchoolWorld w;
    w.spawner->spawnOrder = SpawnOrder::Sequential;
    SceneObject* shelf = w.world.Create("Shelf");
    SceneObject* marker = w.world.Create("Marker", shelf);
    marker->GetTransform()->SetPosition({4, 3, 0});
    marker->GetTransform()->SetEulerAngles({0, 0, 90});
    marker->GetTransform()->SetLocalScale({2, 2, 2});
    // The empty entry in the middle is skipped, so three entries give two copies, and the index
    // ends at 2, the last marker used.
    w.spawner->predefinedSpawnPositions = {marker->GetTransform(), nullptr, marker->GetTransform()};
    w.spawner->SpawnAtPredefinedPositions();
    ASSERT_EQ(w.spawned.size(), 2u);
    EXPECT_EQ(w.spawned[0]->Parent(), w.holder);
    const auto* t = w.spawned[0]->GetTransform();
    EXPECT_NEAR(t->Position().x, 4, 1e-4f);
    EXPECT_NEAR(t->Position().y, 3, 1e-4f);
    EXPECT_NEAR(t->EulerAngles().z, 90, 1e-3f);
    // The holder has the default pose, so the marker's scale shows up unchanged as the copy's
    // local scale.
    EXPECT_EQ(t->LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(w.spawner->_predefinedPositionIndex, 2);

    w.spawner->parentToPredefinedPositionParent = true;
    w.spawner->SpawnAtPredefinedPositions();
    // The copy goes under the marker's parent, beside the marker and not beneath it.
    EXPECT_EQ(w.spawned.back()->Parent(), shelf);
}

TEST(SpawnerOldSchool, AMissingTemplateIsAnErrorAndNoCopy) {
    OldSchoolWorld w;
    w.spawner->spawnOrder = SpawnOrder::Sequential;
    w.spawner->objectsToSpawn[0] = nullptr;
    // An empty slot and, further down, an empty list both end in the same error, which makes two.
    // Neither raises the event or counts as a spawn.
    w.spawner->DoSpawn({}, {}, Vector3::One(), nullptr);
    w.spawner->objectsToSpawn.clear();
    w.spawner->SpawnAtRandomPositions(1);
    EXPECT_TRUE(w.spawned.empty());
    EXPECT_EQ(w.spawner->spawnCount, 0);
    EXPECT_EQ(w.world.CountLog(engine::LogType::Error, "Spawner is trying to spawn something that is null."), 2);
}
