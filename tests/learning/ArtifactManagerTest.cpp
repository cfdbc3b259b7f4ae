// Artifacts against the fake cloud service over loopback: cache first, queued writes, per-student folders,
// stale copies after a login change, Base64 byte records and one callback per read.
#include "ArtifactFixture.h"

#include "learning/progress/StartedActivityManager.h"

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <regex>

using namespace ZestLib;
using namespace artifact_tests;

namespace {

const Guid kCar = Id("0c4a7d2e-91b8-4f6a-b3c5-7e2d1a9f8b64");
const Guid kDrawing = Id("e7f1a3b5-2c4d-4e6f-8a9b-0c1d2e3f4a5b");

// Each student has a folder of their own below ArtifactCache, so the same id can be cached for two
// students. Folder 0 takes what is written without a login.
std::filesystem::path CacheFile(int studentID, const Guid& id, bool binary = false) {
    return engine::Folders::PersistentData() / "ArtifactCache" / std::to_string(studentID) /
           ArtifactManager::GetFileNameForEntry(id, binary);
}

// Turns each %XX back into its byte: "%22" gives "22", read in base 16 as 34, the quotation mark.
// A '%' with fewer than two characters after it is copied as it stands, and a '+' stays a plus.
// std::stoi throws if the pair does not start with a hex digit.
std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own increment then passes the '%'.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

using ArtifactManagerTest = ArtifactFixture;

TEST_F(ArtifactManagerTest, ServerRepliesAreCachedAndLaterReadsComeFromTheCacheAtOnce) {
    LogIn(7);
    cloud.SetArtifact(7, kHoney.ToString(), R"({"honey":3})");

    auto first = Get(kHoney);
    // The server's reply cannot arrive within the call, so no callback has run yet, though the
    // start of loading is already counted.
    EXPECT_EQ(first->Calls(), 0);
    EXPECT_EQ(loadingStarted, 1);
    Finish(first);
    EXPECT_EQ(first->successes, 1);
    EXPECT_EQ(first->text, R"({"honey":3})");
    EXPECT_EQ(loadingCompleted, 1);
    EXPECT_EQ(engine::Files::ReadText(CacheFile(7, kHoney)), R"({"honey":3})");
    const auto request = cloud.Requests("GET", "/artifact/" + kHoney.ToString()).at(0);
    EXPECT_EQ(request.Header("Authorization"), "Bearer " + cloud.StudentToken(7));

    // With the server refusing, only the cached copy can answer the next read. The start count
    // stays at 1 because a cached read does not announce any loading.
    cloud.SetRefusing(true);
    auto second = Get(kHoney);
    EXPECT_EQ(second->successes, 1); // within the call, without the network
    EXPECT_EQ(second->text, R"({"honey":3})");
    EXPECT_EQ(loadingStarted, 1);

    // A record the server does not hold reads empty: the default, and nothing cached.
    cloud.SetRefusing(false);
    auto unknown = Get(kCar, "default");
    Finish(unknown);
    EXPECT_EQ(unknown->text, "default");
    EXPECT_FALSE(engine::Files::Exists(CacheFile(7, kCar)));
}

TEST_F(ArtifactManagerTest, WritesCacheAtOnceAndQueueAPostWithTheRunningActivityAndTheLocalTime) {
    LogIn(7);
    auto context = std::make_shared<ActivityContext>();
    StartedActivity started;
    started.ID = Id("11111111-2222-4333-8444-555555555555");
    context->SetStartedActivity(started);
    StartedActivityManager::Instance()->SetCurrentContext(context);

    Artifacts().Set(kHoney, R"({"honey":4})");
    // Read before waiting for the write, so the copy must have been stored within Set itself.
    EXPECT_EQ(Artifacts().GetCache(kHoney), R"({"honey":4})");
    ASSERT_TRUE(WaitForArtifactWrites(1));
    auto write = cloud.Writes(FakeWriteKind::Artifact).at(0);
    EXPECT_EQ(write.method, "POST");
    EXPECT_EQ(write.path, "/artifact/" + kHoney.ToString());
    EXPECT_EQ(write.body, R"({"honey":4})");
    // The delimiter "re" is needed because the pattern contains )" after (AM|PM), which would end
    // a plain raw string early. Month, day and hour may have one digit, minutes and seconds must
    // have two: 3/7/2019 2:05:09 PM matches. regex_match covers the whole query, so no further
    // parameter may appear.
    const std::regex withActivity(R"re(startedActivity="11111111-2222-4333-8444-555555555555"&dateGenerated=")re"
                                  R"re(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM)")re");
    EXPECT_TRUE(std::regex_match(PercentDecoded(write.query), withActivity)) << write.query;
    // Looks at the raw query, since decoding would hide a character sent unescaped. The & and =
    // between the parameters stay as they are.
    EXPECT_EQ(write.query.find_first_of(" \"/:"), std::string::npos) << write.query;

    // Without a running activity only the time follows; a record too long to cache still travels, and the
    // copy it replaces is gone; an explicit address that lacks the id gives way to the standard one.
    StartedActivityManager::Instance()->SetCurrentContext(nullptr);
    const std::string tooLong(1000000, 'h');
    Artifacts().Set(kHoney, tooLong, "/artifact/" + kCar.ToString());
    EXPECT_FALSE(Artifacts().GetCache(kHoney));
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "did not contain a matching ArtifactID (" + kHoney.ToString()), 1);
    ASSERT_TRUE(WaitForArtifactWrites(2));
    write = cloud.Writes(FakeWriteKind::Artifact).at(1);
    EXPECT_EQ(write.path, "/artifact/" + kHoney.ToString());
    EXPECT_EQ(write.body.size(), tooLong.size());
    // rfind from position 0 can only match at the very start, so this is a prefix test:
    // dateGenerated now leads and no startedActivity comes before it.
    EXPECT_EQ(PercentDecoded(write.query).rfind("dateGenerated=\"", 0), 0u) << write.query;
}

TEST_F(ArtifactManagerTest, ByteRecordsTravelAsBase64AndAReplyThatIsNotBase64GivesOneError) {
    LogIn(7);
    // The zero and the 255 would not survive being handled as text. In Base64 the bytes 0, 1, 2
    // become AAEC and the lone 255 becomes /w==, and the record is sent as a JSON string,
    // quotation marks included.
    const std::vector<std::uint8_t> bytes{0, 1, 2, 255};
    Artifacts().SetBinary(kDrawing, bytes);
    EXPECT_EQ(Artifacts().GetCacheBinary(kDrawing), bytes);
    ASSERT_TRUE(WaitForArtifactWrites(1));
    EXPECT_EQ(cloud.Artifact(7, kDrawing.ToString()), "\"AAEC/w==\"");

    // Without this the copy stored by SetBinary would answer, and the decoding of the server's
    // reply would go untested.
    Artifacts().ResetCache();
    auto read = GetBinary(kDrawing);
    Finish(read);
    EXPECT_EQ(read->bytes, bytes);
    // The cache file holds the decoded bytes, not the Base64 text.
    EXPECT_EQ(engine::Files::ReadBytes(CacheFile(7, kDrawing, true)), bytes);

    cloud.SetArtifact(7, kCar.ToString(), "AAEC"); // without its quotation marks
    auto bare = GetBinary(kCar);
    Finish(bare);
    EXPECT_EQ(bare->bytes, (std::vector<std::uint8_t>{0, 1, 2}));

    // In turn: characters outside the Base64 alphabet, a length that is not a multiple of four, a
    // JSON object instead of a string, and padding in the middle of a group.
    for (const char* reply : {"\"@@@@\"", "\"AAE\"", "{\"a\":1}", "\"AA=C\""}) {
        SCOPED_TRACE(reply);
        // The read before the loop cached good bytes for kCar, which would otherwise be returned
        // instead of the bad reply.
        Artifacts().ResetCache();
        cloud.SetArtifact(7, kCar.ToString(), reply);
        const int completedBefore = loadingCompleted;
        auto bad = GetBinary(kCar);
        Finish(bad);
        EXPECT_EQ(bad->successes, 0);
        EXPECT_EQ(bad->errors, 1);
        EXPECT_EQ(loadingCompleted, completedBefore + 1);
    }
}

TEST_F(ArtifactManagerTest, ALateReplyIsCachedForTheStudentWhoAsked) {
    LogIn(7);
    cloud.SetArtifact(7, kHoney.ToString(), "seven");
    // The delay applies to one request only. It holds student 7's reply back until student 8 has
    // logged in, and leaves the later read by student 8 at normal speed.
    cloud.Fault("GET", "/artifact/" + kHoney.ToString(), FakeFault::Delay(0.3), 1);
    auto asked = Get(kHoney);
    LogIn(8);
    Finish(asked);
    EXPECT_EQ(asked->text, "seven");
    EXPECT_EQ(loadingCompleted, 1);
    EXPECT_EQ(engine::Files::ReadText(CacheFile(7, kHoney)), "seven");
    EXPECT_FALSE(engine::Files::Exists(CacheFile(8, kHoney)));

    auto other = Get(kHoney, "none");
    Finish(other);
    EXPECT_EQ(other->text, "none");
    // The second request shows that student 8's read went to the server and was not answered from
    // student 7's copy.
    EXPECT_EQ(cloud.Requests("GET", "/artifact/" + kHoney.ToString()).size(), 2u);
}

TEST_F(ArtifactManagerTest, AfterALoginChangeTheServerComesFirstAndTheOlderCopyServesWhileItCannotAnswer) {
    LogIn(7);
    Artifacts().Set(kHoney, "5");
    // The write has to be delivered first: a stale copy whose write is still queued is served
    // without asking the server, which is a different case.
    ASSERT_TRUE(WaitForArtifactWrites(1));
    LogIn(8);
    LogIn(7);
    EXPECT_FALSE(Artifacts().GetCache(kHoney));

    cloud.SetRefusing(true);
    auto offline = Get(kHoney);
    Finish(offline);
    EXPECT_EQ(offline->successes, 1);
    EXPECT_EQ(offline->text, "5");
    EXPECT_TRUE(ServiceManager::IsOffline());

    // Still within the offline mark: answered at once from the older copy.
    cloud.SetRefusing(false);
    // There is no Finish here: the text must be set by the time Get returns.
    auto marked = Get(kHoney);
    EXPECT_EQ(marked->text, "5");

    ServiceManager::NetworkSuccess(); // as when the offline window has passed
    cloud.SetArtifact(7, kHoney.ToString(), "9"); // written on another device
    auto online = Get(kHoney);
    Finish(online);
    EXPECT_EQ(online->text, "9");
    EXPECT_EQ(Artifacts().GetCache(kHoney), "9");
    EXPECT_EQ(loadingStarted, loadingCompleted);
}

TEST_F(ArtifactManagerTest, WithoutAUsableSessionReadsFailOnceAndWritesStayLocal) {
    auto none = Get(kHoney);
    EXPECT_EQ(none->errors, 1); // within the call
    EXPECT_EQ(none->error, ArtifactManager::NoSessionError);
    Artifacts().Set(kHoney, "local");
    EXPECT_EQ(engine::Files::ReadText(CacheFile(0, kHoney)), "local");
    EXPECT_EQ(tw.CountLog(engine::LogType::Warning, "will not be saved to the cloud"), 1);

    // A negative lifetime gives a session that ran out five minutes ago. Unlike having no session
    // at all, this error is awaited with Finish.
    LogIn(7, std::chrono::minutes(-5));
    auto expired = Get(kCar);
    Finish(expired);
    EXPECT_EQ(expired->errors, 1);
    EXPECT_EQ(expired->successes, 0);
    EXPECT_EQ(expired->error, "Must be logged in to retrieve value");
    // One start and one completion for both failed reads of this test together.
    EXPECT_EQ(loadingStarted, 1);
    EXPECT_EQ(loadingCompleted, 1);
    EXPECT_TRUE(cloud.Requests("GET", "/artifact/" + kCar.ToString()).empty());

    // Gives a wrongly queued write time to reach the server before its absence is checked.
    tw.Steps(30);
    EXPECT_TRUE(cloud.Writes(FakeWriteKind::Artifact).empty());
}

TEST_F(ArtifactManagerTest, FetchCallsBackOnceAfterTheLastReadEitherWay) {
    LogIn(7);
    Artifacts().SetCache(kHoney, "cached");
    cloud.SetArtifact(7, kCar.ToString(), "served");
    cloud.Fault("GET", "/artifact/" + kDrawing.ToString(), FakeFault::HttpError(500, "broken"));
    int completed = 0;
    // One read of each kind: kHoney from the cache, kCar from the server, kDrawing failing with a
    // 500. The failure must not hold back the shared callback.
    Artifacts().Fetch({kHoney, kCar, kDrawing}, [&] { ++completed; }, false);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(tw.StepUntil([&] { return completed > 0; }));
    // Further steps, so that a second callback would show up in the count.
    tw.Steps(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Artifacts().GetCache(kCar), "served");

    // With an empty list there is no last read, so the callback never runs; code that waits for it
    // must not pass an empty list.
    Artifacts().Fetch(std::vector<Guid>{}, [&] { ++completed; }, false);
    tw.Steps(5);
    EXPECT_EQ(completed, 1);
}

} // namespace
