/*
 * Checks that file writes are all or nothing, that private files get owner-only permissions, and
 * that folder operations and listings behave on missing and existing paths. A fault hook set
 * through Files makes a chosen step fail or crash, and the tests then compare what the call
 * reported with what is on disk. The hook is shared by all Files calls, so a test clears it before
 * it reads results back. The fixture gives each test a fresh temporary folder to work in.
 */
#include "engine/storage/Files.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

class StorageFilesTest : public ::testing::Test {
protected:
    TestWorld world;
    // Initialised from world, so it must stay declared after it.
    std::filesystem::path dir = world.TempFolder();

    // Gives the permission bits, or 0 when the file cannot be examined, so a missing file can
    // never pass for 0600.
    static unsigned Mode(const std::filesystem::path& p) {
        struct stat st;
        return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }
    /// Faults one step of writes to the given file (its temporary included).
    static void FaultAt(FileStep step, FileFault fault, const std::filesystem::path& file) {
        // The lambda copies its captures because the hook outlives this call; it stays in force
        // until SetFaultHook(nullptr). The parent folder counts as ours so that a step handed the
        // folder instead of the file, such as SyncFolder, can be faulted too.
        Files::SetFaultHook([=](FileStep s, const std::filesystem::path& p) {
            const bool ours = p == file || p.string() == file.string() + ".tmp" || p == file.parent_path();
            return s == step && ours ? fault : FileFault::None;
        });
    }
};

// The rename is the turning point: a fault up to and including it leaves the old text, one after
// it leaves the new. Failing to sync the folder still counts as success since the new file is in
// place, while a crash there reports false although the new text can be read.
TEST_F(StorageFilesTest, AWriteFailingAtAnyStepLeavesTheOldOrTheNewFileNeverATornOne) {
    struct Case {
        FileStep step;
        FileFault fault;
        bool reportsSuccess;
        bool newContent;
    } cases[] = {
        {FileStep::Open, FileFault::Fail, false, false},     {FileStep::Open, FileFault::Crash, false, false},
        {FileStep::Write, FileFault::Fail, false, false},    {FileStep::Write, FileFault::Crash, false, false},
        {FileStep::Sync, FileFault::Fail, false, false},     {FileStep::Sync, FileFault::Crash, false, false},
        {FileStep::Close, FileFault::Fail, false, false},    {FileStep::Close, FileFault::Crash, false, false},
        {FileStep::Rename, FileFault::Fail, false, false},   {FileStep::Rename, FileFault::Crash, false, false},
        {FileStep::SyncFolder, FileFault::Fail, true, true}, {FileStep::SyncFolder, FileFault::Crash, false, true},
    };
    // Different letters and lengths, so a truncated or mixed file equals neither text.
    const std::string oldText(10000, 'o'), newText(20000, 'n');
    int i = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(i);
        // A new name per case keeps one crash's leftover temporary away from the next case.
        const auto file = dir / ("f" + std::to_string(i++) + ".json");
        ASSERT_TRUE(Files::WriteText(file, oldText));
        FaultAt(c.step, c.fault, file);
        EXPECT_EQ(Files::WriteText(file, newText), c.reportsSuccess);
        Files::SetFaultHook(nullptr);
        EXPECT_EQ(Files::ReadText(file), c.newContent ? newText : oldText);
        // A plain failure must clean up its temporary; a crash gets no chance to, so nothing is
        // asked of it here.
        if (c.fault == FileFault::Fail) {
            EXPECT_FALSE(Files::Exists(file.string() + ".tmp"));
        }
        // A crash's leftover temporary never gets in the way of the next write.
        ASSERT_TRUE(Files::WriteText(file, "after"));
        EXPECT_EQ(Files::ReadText(file), "after");
    }
    // With no older file, an interrupted first write leaves no file at all.
    const auto fresh = dir / "fresh.json";
    FaultAt(FileStep::Write, FileFault::Crash, fresh);
    EXPECT_FALSE(Files::WriteText(fresh, newText));
    EXPECT_FALSE(Files::Exists(fresh));
}

TEST_F(StorageFilesTest, PrivateFilesAreOwnerOnly) {
    const auto token = dir / "token.json";
    // The first write uses the default access, so the private one has to tighten a file that
    // already exists.
    ASSERT_TRUE(Files::WriteText(token, "t"));
    ASSERT_TRUE(Files::WriteText(token, "secret", FileAccess::Private));
    EXPECT_EQ(Mode(token), 0600u);
    std::vector<std::uint8_t> bytes{1, 2, 3};
    ASSERT_TRUE(Files::WriteBytes(dir / "b.dat", bytes, FileAccess::Private));
    EXPECT_EQ(Mode(dir / "b.dat"), 0600u);
    EXPECT_EQ(Files::ReadBytes(dir / "b.dat"), bytes);
}

TEST_F(StorageFilesTest, FolderOperationsAndListing) {
    const auto queue = dir / "CommQueue" / "nested";
    ASSERT_TRUE(Files::MakeFolder(queue));
    ASSERT_TRUE(Files::MakeFolder(queue)); // existing is fine
    ASSERT_TRUE(Files::WriteText(queue / "2.json", "22"));
    ASSERT_TRUE(Files::WriteText(queue / "10.json", "1010"));
    ASSERT_TRUE(Files::MakeFolder(queue / "sub"));

    const auto before = std::chrono::system_clock::now() - std::chrono::minutes(1);
    auto list = Files::List(queue);
    ASSERT_EQ(list.size(), 3u);
    // Names sort as text, not as numbers: '1' comes before '2', so 10.json precedes 2.json.
    EXPECT_EQ(list[0].name, "10.json");
    EXPECT_EQ(list[0].size, 4u);
    EXPECT_EQ(list[1].name, "2.json");
    EXPECT_EQ(list[1].size, 2u);
    EXPECT_TRUE(list[2].isFolder);
    // The minute subtracted above leaves room for file times coarser than the system clock.
    for (auto& e : list) EXPECT_GT(e.created, before) << e.name;

    ASSERT_TRUE(Files::Move(queue / "2.json", queue / "3.json"));
    EXPECT_FALSE(Files::Exists(queue / "2.json"));
    EXPECT_EQ(Files::ReadText(queue / "3.json"), "22");
    EXPECT_TRUE(Files::Delete(queue / "3.json"));
    // Deleting a file that is not there counts as success, and together with the failed read and
    // the missing folder it logs no warning.
    EXPECT_TRUE(Files::Delete(queue / "3.json")); // already gone
    EXPECT_FALSE(Files::ReadText(queue / "3.json"));
    EXPECT_TRUE(Files::List(dir / "missing").empty());
    EXPECT_EQ(world.CountLog(LogType::Warning), 0);

    // The seam reaches the other operations too.
    Files::SetFaultHook([](FileStep s, const std::filesystem::path&) { return s == FileStep::Remove || s == FileStep::Read ? FileFault::Fail : FileFault::None; });
    EXPECT_FALSE(Files::Delete(queue / "10.json"));
    EXPECT_FALSE(Files::ReadText(queue / "10.json"));
    Files::SetFaultHook(nullptr);
    // The refused delete left the file whole, and reads work again once the hook is gone.
    EXPECT_EQ(Files::ReadText(queue / "10.json"), "1010");
}

} // namespace
