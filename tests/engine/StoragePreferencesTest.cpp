/*
 * Exercises the key-value store kept in one file in the persistent data folder: what survives a
 * save and reload, what an interrupted save leaves, and how a damaged file is treated. Setters
 * change values in memory, Save writes them out, and Reload drops the memory for what is on disk,
 * so the tests call Reload to see the file's real state. Faults are injected by a scoped helper
 * that counts storage steps from 0.
 */
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Preferences.h"
#include "support/FileFaults.h"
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
    // This is -(2^53 + 1), which a double cannot hold exactly, so it survives only if integers are
    // never passed through floating point.
    Preferences::SetInt("Big", -9007199254740993LL);
    ASSERT_TRUE(Preferences::Save());
    // Set after the save, so it exists in memory alone and the reload must drop it.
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

    // Preferences may hold session data, so the file must be readable and writable by its owner
    // alone.
    struct stat st;
    ASSERT_EQ(::stat(Preferences::FilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(StoragePreferences, AnInterruptedSaveKeepsTheOldFile) {
    TestWorld world;
    Preferences::SetString("Session", "v1");
    ASSERT_TRUE(Preferences::Save());
    // A crash at each step of the save in turn: the old file stays until the new one has replaced it.
    bool fired = true;
    // Each round crashes one step later. Once `at` is past the save's last step the fault no
    // longer fires, that round's save succeeds, and the loop ends.
    for (int at = 0; fired; ++at) {
        Preferences::SetString("Session", "v2");
        bool saved;
        bool replaced;
        {
            // The inner scope removes the fault before Reload, which would otherwise run with it
            // still in place.
            testing_support::ScopedFileFault crash(at);
            saved = Preferences::Save();
            fired = crash.Fired();
            // The folder sync comes after the rename, so a crash there already shows v2; a crash
            // at an earlier step must show v1.
            replaced = !fired || crash.Step() == FileStep::SyncFolder;
        }
        Preferences::Reload();
        EXPECT_EQ(saved, !fired);
        EXPECT_EQ(Preferences::GetString("Session"), replaced ? "v2" : "v1") << "crash at step " << at;
        // Puts v1 back on disk as the old content for the next round.
        Preferences::SetString("Session", "v1");
        ASSERT_TRUE(Preferences::Save());
    }
}

TEST(StoragePreferences, FollowTheDataFolderAndSurviveADamagedFile) {
    TestWorld world;
    Preferences::SetString("k", "first");
    ASSERT_TRUE(Preferences::Save());
    // No reload is called: the change of folder alone must switch to the other file.
    Folders::SetPersistentData(world.TempFolder() / "other");
    EXPECT_FALSE(Preferences::HasKey("k"));
    ASSERT_TRUE(Files::MakeFolder(world.TempFolder() / "other"));
    // A damaged file holding a token: set aside before the next save, and said where.
    const std::string damaged = R"({"StudentSession": "{\"Token\": \"tok-1\"}", "OfflineLogins": [1, 2)";
    ASSERT_TRUE(Files::WriteText(Preferences::FilePath(), damaged));
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("k"));
    auto aside = Preferences::FilePath();
    aside += ".unreadable";
    // The error is there before any save, so the user learns the new place as soon as the file is
    // read.
    EXPECT_EQ(world.CountLog(LogType::Error, "set aside as " + aside.string()), 1);
    Preferences::SetString("k", "new");
    ASSERT_TRUE(Preferences::Save());
    // The copy must match byte for byte, since the token could still be recovered from it.
    EXPECT_EQ(Files::ReadText(aside), damaged);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("k"), "new");
    // Back in the first folder, the value saved there is found untouched.
    Folders::SetPersistentData(world.TempFolder() / "data");
    EXPECT_EQ(Preferences::GetString("k"), "first");
}

TEST(StoragePreferences, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
    TestWorld world;
    ASSERT_TRUE(Files::MakeFolder(Preferences::FilePath().parent_path()));
    ASSERT_TRUE(Files::WriteText(Preferences::FilePath(), "[1, 2"));
    {
        testing_support::ScopedFileFault failMove(1, FileFault::Fail); // the read, then the move
        Preferences::Reload();
        EXPECT_TRUE(failMove.Fired());
    }
    Preferences::SetString("k", "v");
    // With the move failed, the damaged file is the sole copy of its data, so Save refuses rather
    // than replace it.
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Files::ReadText(Preferences::FilePath()), "[1, 2");
}

} // namespace
