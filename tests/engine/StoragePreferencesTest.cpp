#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Preferences.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(StoragePreferences, PersistAcrossReopenWithArbitraryKeys) {
    TestWorld world;
    EXPECT_FALSE(Preferences::HasKey("ClassCode"));
    Preferences::SetString("ClassCode", "DEMO1");
    Preferences::SetString("teacher.o'neil+x@example.org", "{\"a\":\"b\"}");
    Preferences::SetInt("UseDevRegion", 1);
    Preferences::SetInt("Big", -9007199254740993LL);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetString("Unsaved", "lost");

    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("ClassCode"), "DEMO1");
    EXPECT_EQ(Preferences::GetString("teacher.o'neil+x@example.org"), "{\"a\":\"b\"}");
    EXPECT_EQ(Preferences::GetInt("UseDevRegion"), 1);
    EXPECT_EQ(Preferences::GetInt("Big"), -9007199254740993LL);
    EXPECT_FALSE(Preferences::HasKey("Unsaved"));
    // A key read as the other kind gives the default.
    EXPECT_EQ(Preferences::GetInt("ClassCode", 7), 7);
    EXPECT_EQ(Preferences::GetString("UseDevRegion", "d"), "d");

    Preferences::DeleteKey("ClassCode");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("ClassCode"));
    EXPECT_TRUE(Preferences::HasKey("UseDevRegion"));
    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("UseDevRegion"));

    struct stat st;
    ASSERT_EQ(::stat(Preferences::FilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(StoragePreferences, AnInterruptedSaveKeepsTheOldFile) {
    TestWorld world;
    Preferences::SetString("Session", "v1");
    ASSERT_TRUE(Preferences::Save());
    for (auto step : {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Rename}) {
        Preferences::SetString("Session", "v2");
        Files::SetFaultHook([step](FileStep s, const std::filesystem::path&) { return s == step ? FileFault::Crash : FileFault::None; });
        EXPECT_FALSE(Preferences::Save());
        Files::SetFaultHook(nullptr);
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetString("Session"), "v1");
    }
}

TEST(StoragePreferences, FollowTheDataFolderAndSurviveADamagedFile) {
    TestWorld world;
    Preferences::SetString("k", "first");
    ASSERT_TRUE(Preferences::Save());
    Folders::SetPersistentData(world.TempFolder() / "other");
    EXPECT_FALSE(Preferences::HasKey("k"));
    ASSERT_TRUE(Files::MakeFolder(world.TempFolder() / "other"));
    ASSERT_TRUE(Files::WriteText(Preferences::FilePath(), "{not json"));
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("k"));
    EXPECT_EQ(world.CountLog(LogType::Warning, "damaged"), 1);
    Folders::SetPersistentData(world.TempFolder() / "data");
    EXPECT_EQ(Preferences::GetString("k"), "first");
}

} // namespace
