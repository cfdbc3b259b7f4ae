// Spawner: clearing, GUID names, places, parenting at the time of the event, template resources.
#include "behaviours/spawning/Spawner.h"

#include "support/TestWorld.h"

#include "engine/math/Quaternion.h"
#include "engine/storage/Folders.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::SceneObject;
using engine::Vector3;
using ZestLib::Spawner;

namespace {

// Runs the spawner on one template, or on resources written to a temporary folder, and checks the
// names, places and parents of the copies and what is cleared beforehand. The template is turned
// by 30 degrees, so a copy that lost its own rotation would show. The tests read the host's
// children right after a call, and use the spawn event where the state at that moment matters.
// With singleton set, earlier children go before the template or resource is looked at, so even a
// failed spawn leaves the host empty.
struct SpawnerWorld {
    testing_support::TestWorld world;
    SceneObject* templ = world.Create("Card");
    SceneObject* host = world.Create("Spawner");
    Spawner* spawner = host->AddComponent<Spawner>();

    SpawnerWorld() {
        templ->GetTransform()->SetLocalEulerAngles({0, 0, 30});
        spawner->template_ = templ;
    }
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

} // namespace

TEST(Spawner, SingletonLeavesOneCopyNamedWithAGuid) {
    SpawnerWorld w;
    w.spawner->singleton = true;
    w.spawner->Spawn();
    w.spawner->Spawn();
    // Two spawns and one child with no step between them: the first copy has left the host by the
    // time the second call returns.
    ASSERT_EQ(w.host->ChildCount(), 1);
    const std::string name = w.host->GetChild(0)->Name();
    const std::string prefix = "Card(Clone) - ";
    // A GUID in text form takes 36 characters: 32 hexadecimal digits and four hyphens.
    ASSERT_EQ(name.size(), prefix.size() + 36) << name;
    EXPECT_EQ(name.substr(0, prefix.size()), prefix);
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const std::size_t at = i - prefix.size();
        // The groups are 8, 4, 4, 4 and 12 digits long, which puts the hyphens at 8, 13, 18 and
        // 23.
        const bool hyphen = at == 8 || at == 13 || at == 18 || at == 23;
        EXPECT_TRUE(hyphen ? name[i] == '-' : std::isxdigit(static_cast<unsigned char>(name[i])) && !std::isupper(name[i])) << name;
    }
    // A frame passes so that work put off to its end is done too, and the surviving copy must
    // still be there.
    w.world.Step();
    EXPECT_EQ(w.host->ChildCount(), 1);

    w.spawner->singleton = false;
    w.spawner->appendGuid = false;
    w.spawner->Spawn();
    EXPECT_EQ(w.host->ChildCount(), 2);
    EXPECT_EQ(w.host->GetChild(1)->Name(), "Card(Clone)");
}

TEST(Spawner, RelativePlaceAndTheRootWhenOnSpawnFires) {
    SpawnerWorld w;
    w.host->GetTransform()->SetPosition({2, 1, 0});
    w.host->GetTransform()->SetEulerAngles({0, 0, 90});
    w.spawner->position = {0, 3, 0};
    w.spawner->spawnPositionIsRelative = true;
    // The offset is added without the host's turn: (2, 1) plus (0, 3) is (2, 4). Turned by the
    // host's 90 degrees it would give (-1, 1).
    ExpectNear(w.spawner->SpawnPosition(), {2, 4, 0});

    // Kept under the spawner, the copy turns with it on top of the template's own turn.
    SceneObject* kept = nullptr;
    w.spawner->OnSpawn.AddListener([&](SceneObject* copy) { kept = copy; });
    w.spawner->Spawn();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Parent(), w.host);
    ExpectNear(kept->GetTransform()->Position(), {2, 4, 0});
    // Locally the copy keeps the template's 30 degrees, which under the turned host makes 120 in
    // the world.
    EXPECT_NEAR(kept->GetTransform()->LocalEulerAngles().z, 30, 1e-3f);

    w.spawner->parentToSpawner = false;
    w.spawner->position = {5, 5, 0};
    w.spawner->spawnPositionIsRelative = false;
    // Starts as the host, so reading null afterwards proves that the listener ran and saw a copy
    // without a parent.
    SceneObject* parentSeen = w.host;
    Vector3 placeSeen;
    w.spawner->OnSpawn.RemoveAllListeners();
    w.spawner->OnSpawn.AddListener([&](SceneObject* copy) {
        parentSeen = copy->Parent();
        placeSeen = copy->GetTransform()->Position();
    });
    w.spawner->Spawn();
    EXPECT_EQ(parentSeen, nullptr);
    ExpectNear(placeSeen, {5, 5, 0});
    // The one child is the copy from the first spawn, since the second went to the root of the
    // scene.
    EXPECT_EQ(w.host->ChildCount(), 1);
}

TEST(Spawner, WithoutATemplateLogsThePathAfterClearing) {
    SpawnerWorld w;
    // A child from before the spawn, there to show that clearing happens although no copy follows.
    w.world.Create("Old", w.host);
    w.spawner->template_ = nullptr;
    w.spawner->singleton = true;
    w.spawner->Spawn();
    EXPECT_EQ(w.host->ChildCount(), 0);
    EXPECT_EQ(w.world.CountLog(engine::LogType::Error, "~/Spawner was told to Spawn(), but the template is null."), 1);
}

TEST(Spawner, SpawnsObjectTemplateResourcesOnly) {
    SpawnerWorld w;
    const auto content = w.world.TempFolder() / "content";
    std::filesystem::create_directories(content / "Resources");
    // The loader accepts this one for its list of objects. Notes.json is valid JSON too but has no
    // such list.
    std::ofstream(content / "Resources" / "Box.json")
        << R"({"objects": [{"id": 1, "name": "Box", "transform": {"LocalEulerAngles": {"x": 0, "y": 0, "z": 45}}}]})";
    std::ofstream(content / "Resources" / "Notes.json") << R"({"words": ["cat", "hat"]})";
    engine::Folders::SetContent(content);

    w.spawner->position = {1, 2, 0};
    // The resource takes the place of the template field, yet position and parent still come from
    // the spawner.
    w.spawner->SpawnFromResource("Box");
    ASSERT_EQ(w.host->ChildCount(), 1);
    SceneObject* box = w.host->GetChild(0);
    EXPECT_EQ(box->Name(), "Box(Clone)");
    ExpectNear(box->GetTransform()->Position(), {1, 2, 0});
    EXPECT_NEAR(box->GetTransform()->LocalEulerAngles().z, 45, 1e-3f);

    w.world.ClearLog();
    // Three ways to be refused: content that is no object template, a name with no file, and a
    // name that steps out of the folder. None of them may log.
    for (const char* name : {"Notes", "Missing", "../Box"}) w.spawner->SpawnFromResource(name);
    EXPECT_EQ(w.host->ChildCount(), 1);
    // The streamed text is evaluated only when the check fails, and then the log has a first entry
    // to read.
    EXPECT_TRUE(w.world.Log().empty()) << w.world.Log().front().message;

    w.spawner->singleton = true;
    // The lookup fails after the clearing, so the box from before is gone and nothing replaces it.
    w.spawner->SpawnFromResource("Missing");
    EXPECT_EQ(w.host->ChildCount(), 0);
}
