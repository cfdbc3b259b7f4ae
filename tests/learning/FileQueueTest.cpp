/*
 * Checks a queue that keeps each entry in a numbered file of one folder, and the JSON text form of
 * a pending write. The queue tests put files in the folder first, then build a FileQueue on it,
 * which takes its range from the numbers in the names. They then compare what the queue returns
 * with the files on disk, also after a write that is made to fail. The last test needs no folder:
 * it turns a PendingWrite into text and back.
 */
#include "learning/service/FileQueue.h"
#include "learning/service/PendingWrite.h"
#include "support/TestWorld.h"

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <gtest/gtest.h>

using ZestLib::Internal::FileQueue;
using ZestLib::Internal::PendingWrite;
using testing_support::TestWorld;

namespace {
std::filesystem::path QueueFolder() {
    auto folder = engine::Folders::PersistentData() / "Q";
    engine::Files::MakeFolder(folder);
    return folder;
}
} // namespace

TEST(FileQueue, RangeComesFromNumberedNamesAndGapsAreSkipped) {
    TestWorld w;
    const auto folder = QueueFolder();
    // Each file holds its own name, so a dequeued text shows which file it came from. Only 3.json
    // and 7.json count as entries.
    for (const char* name : {"3.json", "7.json", "x.json", "12.json.tmp", "5.txt", "-2x.json"})
        ASSERT_TRUE(engine::Files::WriteText(folder / name, name));

    FileQueue q(folder, ".json");
    EXPECT_EQ(q.LowestEntry(), 3);
    EXPECT_EQ(q.HighestEntry(), 7);
    // The count is the width of the range, 7 - 3 + 1 = 5, not the number of files.
    EXPECT_EQ(q.Count(), 5);

    EXPECT_EQ(q.Dequeue(), "3.json");
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "gap"), 0);
    // Entries 4, 5 and 6 are missing. The gap is found and logged when the next entry is looked
    // for, not by the Dequeue before it.
    EXPECT_EQ(q.Peek(), "7.json");
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "There was a gap of 3 in the FileQueue."), 1);

    ASSERT_TRUE(q.Enqueue("eight"));
    EXPECT_EQ(engine::Files::ReadText(folder / "8.json"), "eight");
    // Drops entry 7 without returning its text.
    q.BlindDequeue();
    EXPECT_EQ(q.Dequeue(), "eight");
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.Peek(), std::nullopt); // exhausted
    ASSERT_TRUE(q.Enqueue("nine"));
    EXPECT_TRUE(engine::Files::Exists(folder / "9.json")); // numbering goes on after the highest

    q.Reset(); // also the files that are not entries
    EXPECT_TRUE(engine::Files::List(folder).empty());
    EXPECT_TRUE(q.IsEmpty());
    // An empty range is written as 0 to -1, which makes its width zero.
    EXPECT_EQ(q.LowestEntry(), 0);
    EXPECT_EQ(q.HighestEntry(), -1);
}

TEST(FileQueue, AFailedWriteLeavesTheRangeAsItWas) {
    TestWorld w;
    FileQueue q(QueueFolder(), ".json");
    engine::Files::SetFaultHook([](engine::FileStep step, const std::filesystem::path&) {
        return step == engine::FileStep::Rename ? engine::FileFault::Fail : engine::FileFault::None;
    });
    EXPECT_FALSE(q.Enqueue("lost"));
    engine::Files::SetFaultHook(nullptr);
    EXPECT_TRUE(q.IsEmpty());
    ASSERT_TRUE(q.Enqueue("kept"));
    // The entry has number 0, so the failed attempt used up no number.
    EXPECT_EQ(q.HighestEntry(), 0);
}

TEST(PendingWrite, FileFormKeepsItsKeyOrderAndReadsBack) {
    PendingWrite w{"{\"a\":1}", "https://host/x", std::nullopt, "DELETE", 2};
    EXPECT_EQ(w.ToText(), R"({"Item":"{\"a\":1}","Url":"https://host/x","Token":null,"Method":"DELETE","failedAttempts":2})");
    EXPECT_EQ(PendingWrite::Parse(w.ToText()), w);
    w.Token = "tok";
    w.Method.reset();
    EXPECT_EQ(PendingWrite::Parse(w.ToText()), w);

    // In turn: an empty text, one cut off midway, a wrong root, a missing Url, an Item that is not
    // a string and a count given as text.
    for (const char* bad : {"", "{\"Item\":\"{}\",\"Url\":\"https://h/x\",\"To", "[]", R"({"Item":"{}"})",
                            R"({"Item":{},"Url":"https://h/x"})", R"({"Item":"{}","Url":"https://h/x","failedAttempts":"2"})"})
        EXPECT_ANY_THROW(PendingWrite::Parse(bad)) << bad;
}
