// The artifact cache on real files: the byte budget (oldest first), record size limits and stale marks.
#include "learning/service/ArtifactCache.h"

#include "engine/storage/Files.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace ZestLib;
using testing_support::TestWorld;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kMaxCache = 10000000;
constexpr std::int64_t kMaxItem = 1000000;

/// GUIDs whose names sort in the reverse of their index, so a cache that went by name would pick the
/// wrong file to delete.
Guid IdFor(int index) { return *Guid::Parse("00000000-0000-0000-0000-0000000000" + std::to_string(99 - index)); }

class ArtifactCacheTest : public ::testing::Test {
protected:
    TestWorld tw;
    ArtifactCache cache{ArtifactCache::FolderFor(7), kMaxCache, kMaxItem};

    /// Writes the record as a newer file than every earlier one (file times tick coarsely).
    void Write(int index, std::int64_t size) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cache.SetText(IdFor(index), std::string(static_cast<std::size_t>(size), 'x'));
    }
    std::set<int> Cached() const {
        std::set<int> out;
        for (int i = 0; i < 20; ++i)
            if (cache.GetText(IdFor(i))) out.insert(i);
        return out;
    }
    std::int64_t FolderBytes() const {
        std::int64_t total = 0;
        for (const auto& f : engine::Files::List(cache.Folder())) total += static_cast<std::int64_t>(f.size);
        return total;
    }
};

TEST_F(ArtifactCacheTest, FolderIsPerStudentUnderPersistentData) {
    EXPECT_EQ(cache.Folder(), tw.TempFolder() / "data" / "ArtifactCache" / "7");
    EXPECT_EQ(ArtifactCache::FileName(*Guid::Parse("{AB3E1D2C-0000-4000-8000-0000000000FF}"), false),
              "ab3e1d2c-0000-4000-8000-0000000000ff.json");
    EXPECT_EQ(ArtifactCache::FileName(IdFor(1), true), "00000000-0000-0000-0000-000000000098.dat");
}

TEST_F(ArtifactCacheTest, OnlyTheUserReadsTheCachedWork) {
    Write(1, 10);
    cache.SetBytes(IdFor(2), std::vector<std::uint8_t>{1, 2, 3});
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(cache.Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(cache.Folder().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    for (const auto& f : engine::Files::List(cache.Folder()))
        EXPECT_EQ(fs::status(f.path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << f.name;
}

TEST_F(ArtifactCacheTest, NearlyFullFolderDropsOldestFirstAndCountsTheReplacedCopyAsFreed) {
    for (int i = 0; i < 10; ++i) Write(i, 999999); // 9999990 bytes
    Write(4, 999999);                              // the old copy of record 4 makes room for the new one
    EXPECT_EQ(Cached().size(), 10u);

    Write(10, 999999);
    std::set<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(Cached(), expected);

    for (int i = 11; i < 15; ++i) Write(i, 999999); // 1, 2 and 3 go, then 5: the rewrite made 4 younger
    expected = {4, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    EXPECT_EQ(Cached(), expected);
    EXPECT_LE(FolderBytes(), kMaxCache);
}

TEST_F(ArtifactCacheTest, ReplacingTheOldestRecordStillEndsWithinTheBudget) {
    // When the record's old copy is the oldest file it must not be both deleted and counted as freed.
    Write(0, 100);
    Write(1, 499950);
    for (int i = 2; i < 12; ++i) Write(i, 900005); // 9500100 bytes in all
    Write(0, 999999);
    EXPECT_LE(FolderBytes(), kMaxCache);
    std::set<int> expected{0, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(Cached(), expected);
}

TEST_F(ArtifactCacheTest, RecordsOfTheItemLimitOrMoreAreNotCachedAndDropTheOlderCopy) {
    const std::string e = "\xC3\xA9"; // one character, two bytes
    struct Case {
        std::string name;
        std::string text;
        bool cached;
    };
    std::string manyE;
    for (int i = 0; i < 999999; ++i) manyE += e;
    const std::vector<Case> cases = {
        {"999999 characters", std::string(999999, 'a'), true},
        {"1000000 characters", std::string(1000000, 'a'), false},
        {"999999 two-byte characters", manyE, true},
        {"1000000 two-byte characters", manyE + e, false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache.SetText(IdFor(0), "older");
        cache.SetText(IdFor(0), c.text);
        const auto got = cache.GetText(IdFor(0));
        if (c.cached) {
            ASSERT_TRUE(got);
            EXPECT_EQ(got->size(), c.text.size());
        } else {
            EXPECT_FALSE(got);
        }
    }

    cache.SetBytes(IdFor(1), std::vector<std::uint8_t>(999999, 7));
    EXPECT_TRUE(cache.GetBytes(IdFor(1)));
    cache.SetBytes(IdFor(1), std::vector<std::uint8_t>(1000000, 7));
    EXPECT_FALSE(cache.GetBytes(IdFor(1)));
}

TEST_F(ArtifactCacheTest, StaleCopiesAreKeptApartUntilRewrittenAndCountTowardsTheBudget) {
    cache.SetText(IdFor(0), "{\"honey\":5}");
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G'};
    cache.SetBytes(IdFor(1), png);
    cache.MarkStale();

    EXPECT_FALSE(cache.GetText(IdFor(0)));
    EXPECT_FALSE(cache.GetBytes(IdFor(1)));
    EXPECT_EQ(cache.GetStaleText(IdFor(0)), "{\"honey\":5}");
    EXPECT_EQ(cache.GetStaleBytes(IdFor(1)), png);

    cache.SetText(IdFor(0), "{\"honey\":6}");
    EXPECT_EQ(cache.GetText(IdFor(0)), "{\"honey\":6}");
    EXPECT_FALSE(cache.GetStaleText(IdFor(0)));

    cache.Cap(0);
    EXPECT_TRUE(engine::Files::List(cache.Folder()).empty());
}

} // namespace
