// The small start-up components: build facts from the manifest, the frame-rate settings, region-shown objects.
#include "ShellFixture.h"

#include "shell/startup/ActiveByVersion.h"
#include "shell/startup/BuildInfo.h"
#include "shell/startup/BuildInfoUI.h"
#include "shell/startup/ScreenSettingsManager.h"

#include "foundation/region/RegionManager.h"

#include "engine/platform/FrameSettings.h"

using testing_support::TestWorld;

namespace {

// Checks three start-up components against platform facts that each test sets itself: build facts
// read from a JSON manifest, a frame cap that follows the application's focus, and objects shown
// by region. UseManifest has to run before the first BuildInfo read in a world, because the
// entries from that read are kept from then on. A new TestWorld starts without them, which lets
// one process try several manifests.
void UseManifest(std::optional<std::string> manifest, bool developer) {
    auto facts = TestFacts({});
    facts.buildManifest = std::move(manifest);
    facts.developerBuild = developer;
    engine::Platform::SetFacts(facts);
}

TEST(BuildInfo, WithoutAReadableManifestEveryPropertyHasItsDefault) {
    struct Case {
        const char* name;
        std::optional<std::string> manifest;
        bool developer;
        // A missing manifest is an ordinary log line in a developer build, while a manifest that
        // can't be used is an error.
        engine::LogType logType;
        const char* logLine;
    } cases[] = {
        {"absent, developer", std::nullopt, true, engine::LogType::Log, "Build manifest file not found."},
        {"not JSON", "{\"bundleId\": ", false, engine::LogType::Error, "Error deserializing Build Manifest."},
        {"not an object", "[\"bundleId\"]", false, engine::LogType::Error, "Error deserializing Build Manifest."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own world, or the entries kept from the row before would answer.
        TestWorld world;
        UseManifest(c.manifest, c.developer);
        // The identifier falls back to the platform's package name, the other properties to fixed
        // texts.
        EXPECT_EQ(BuildInfo::AppIdentifier(), "org.test.app");
        EXPECT_EQ(BuildInfo::BuildNumber(), "n/a");
        EXPECT_EQ(BuildInfo::Branch(), "local");
        EXPECT_EQ(BuildInfo::Commit(), "local");
        EXPECT_EQ(BuildInfo::EngineVersion(), "local");
        EXPECT_EQ(BuildInfo::BuildName(), "local");
        // Six properties were read but the line appears once, so a failed read isn't repeated
        // either.
        EXPECT_EQ(world.CountLog(c.logType, c.logLine), 1);
    }
}

TEST(BuildInfo, EntriesAreKeptAsTextOncePerProcessExtraKeysToo) {
    TestWorld world;
    UseManifest(R"({"bundleId": "org.build.app", "buildNumber": 12, "scmBranch": null, "cloudBuildTargetName": "linux",
                    "extra": {"nested": true}})",
                false);
    EXPECT_EQ(BuildInfo::AppIdentifier(), "org.build.app");
    // Values that aren't strings become text: the number 12 gives "12", null gives an empty string
    // instead of the default, and a nested object gives its compact JSON.
    EXPECT_EQ(BuildInfo::BuildNumber(), "12");
    EXPECT_EQ(BuildInfo::Branch(), "");
    EXPECT_EQ(BuildInfo::Commit(), "local"); // a key the manifest lacks
    EXPECT_EQ(BuildInfo::GetValue("extra"), R"({"nested":true})");
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Key: bundleId, Value: org.build.app"), 1);
    // One line for each of the five manifest entries, the unknown "extra" included.
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Key: "), 5);

    // The second manifest has no effect, since the first one has already been read in this world.
    UseManifest(R"({"bundleId": "changed"})", false);
    EXPECT_EQ(BuildInfo::AppIdentifier(), "org.build.app");

    auto* ui = world.Create("Info")->AddComponent<BuildInfoUI>();
    world.Step();
    EXPECT_EQ(ui->packageName, "org.build.app");
    EXPECT_EQ(ui->version, "1.2.3");
    // Target name and build number are joined, "linux" and "12" to "linux - 12"; the version above
    // comes from the platform facts, not from the manifest.
    EXPECT_EQ(ui->buildNumber, "linux - 12");
    EXPECT_EQ(ui->commit, "local");
    EXPECT_EQ(ui->engineVersion, "local");
}

TEST(ScreenSettingsManager, FrameCapFollowsTheFocusOutsideDeveloperBuilds) {
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer build" : "release build");
        TestWorld world;
        auto facts = TestFacts({});
        facts.developerBuild = developer;
        engine::Platform::SetFacts(facts);
        // Nothing else here creates the manager; asking for the instance does, and its frame
        // settings apply from then on.
        ASSERT_NE(ScreenSettingsManager::Instance(), nullptr);
        EXPECT_EQ(engine::FrameSettings::VSyncCount(), 2);
        EXPECT_EQ(engine::FrameSettings::TargetFrameRate(), 0);
        world->SetApplicationFocus(false);
        // Losing the focus caps a release build at 10 frames per second; a developer build keeps
        // 0. Regaining the focus puts the 0 back.
        EXPECT_EQ(engine::FrameSettings::TargetFrameRate(), developer ? 0 : 10);
        world->SetApplicationFocus(true);
        EXPECT_EQ(engine::FrameSettings::TargetFrameRate(), 0);
    }
}

TEST(ActiveByVersion, ShownByTheFlagOfTheBuildsRegion) {
    TestWorld world;
    struct Case {
        bool china, world;
    } cases[] = {{false, false}, {true, true}, {false, true}, {true, false}};
    // The region is the same for all rows, so just one flag counts in a given build. The four rows
    // set each flag both ways, so either build sees the object shown and hidden.
    const bool chinaBuild = ZestLib::RegionManager::IsChinaVersion();
    for (const auto& c : cases) {
        auto* o = world.Create("Badge");
        auto* a = o->AddComponent<ActiveByVersion>();
        a->showForChina = c.china;
        a->showForWorld = c.world;
        // Called directly, so the object's state can be checked without stepping the world.
        a->Refresh();
        EXPECT_EQ(o->ActiveSelf(), chinaBuild ? c.china : c.world) << c.china << c.world;
    }
}

} // namespace
