// The content pack's physics settings, read by the first start-up phase before the first scene.
#include "foundation/config/PhysicsSettingsStartUp.h"
#include "foundation/config/RuntimeInitializers.h"
#include "support/TestWorld.h"

#include "engine/physics/Physics2DSettings.h"
#include "engine/storage/Folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace ZestLib;
using engine::LayerMask;
using engine::LogType;
using engine::Physics2DSettings;
using testing_support::TestWorld;

namespace {
// Creates the folder and points the engine's content folder at it. The directory has to exist
// before a test writes into it, because an ofstream creates no folders.
struct ContentFolder {
    std::filesystem::path root;
    explicit ContentFolder(std::filesystem::path folder) : root(std::move(folder)) {
        std::filesystem::create_directories(root);
        engine::Folders::SetContent(root);
    }
};
} // namespace

TEST(PhysicsSettingsStartUp, TheFirstPhaseReadsTheContentFolderFileOverTheDefaults) {
    // The loader is found by its registered name, which proves that running the phase below
    // includes it.
    const auto names = RuntimeInitializers::Names(InitializePhase::BeforeSceneLoad);
    EXPECT_NE(std::find(names.begin(), names.end(), "Physics2DSettings.Load"), names.end());

    TestWorld w;
    ContentFolder content(w.TempFolder() / "content");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the phase reads it. A layer's number is its place in the list: seven empty names
    // follow "Default", which puts "Ground" at 8.
    std::ofstream(content.root / PhysicsSettingsStartUp::kFileName)
        << R"({"layers": ["Default", "", "", "", "", "", "", "", "Ground"], "tags": ["Pickup"], "gravity": [0, -4],
               "ignoreLayerCollisions": [["Ground", "Ground"]]})";
    RuntimeInitializers::Run(InitializePhase::BeforeSceneLoad);
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    EXPECT_TRUE(Physics2DSettings::IsTagDefined("Pickup"));
    EXPECT_EQ(Physics2DSettings::Gravity().y, -4.0f);
    // The ignored pair names Ground twice, so the layer no longer collides with itself.
    EXPECT_FALSE(Physics2DSettings::LayersCollide(8, 8));

    // A later start without the file is back on the defaults, not on what the last file said.
    std::filesystem::remove(content.root / PhysicsSettingsStartUp::kFileName);
    // Clears the log so that the counts below belong to the second run alone.
    w.ClearLog();
    RuntimeInitializers::Run(InitializePhase::BeforeSceneLoad);
    // An undefined layer name gives -1, which shows that the name from the first run is gone.
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
    EXPECT_FALSE(Physics2DSettings::IsTagDefined("Pickup"));
    EXPECT_FLOAT_EQ(Physics2DSettings::Gravity().y, -9.81f);
    EXPECT_TRUE(Physics2DSettings::LayersCollide(8, 8));
    EXPECT_EQ(w.CountLog(LogType::Log, "No physics settings"), 1);
    // A missing file is an ordinary log message, not an error. The search text leaves out the
    // first letter so that it matches both "Physics" and "physics".
    EXPECT_EQ(w.CountLog(LogType::Error, "hysics"), 0);
}

TEST(PhysicsSettingsStartUp, TheShippedFileLoadsCleanly) {
    TestWorld w;
    engine::Folders::SetContent(std::filesystem::path(ZS_SOURCE_DIR) / "content");
    // Calls the loader directly to check its result, which running the phase does not return.
    const bool loaded = PhysicsSettingsStartUp::Load();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_FLOAT_EQ(Physics2DSettings::Gravity().y, -9.81f);
    // Stricter than a search for errors: loading the shipped file may not log even an ordinary
    // message.
    EXPECT_TRUE(w.Log().empty());
}
