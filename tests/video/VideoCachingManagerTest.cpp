// The video cache against a loopback server: runs per sequence, stops, rating, offline periods, stalls,
// faults that must leave no file, and names from course data that could leave the cache folder.
#include "VideoCacheFixture.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace video_cache;
using engine::LogType;
using testing_support::TestReply;
using Tessel::Tidbits::VideoCachingManager;
using ZestLib::VideoFiles;

namespace {

// A named, typed empty list, because bare braces cannot be compared inside EXPECT_EQ.
const std::vector<std::string> kNoFiles;

} // namespace

TEST_F(VideoCacheTest, ASequenceWithoutVideosStartsNoRunButEmptiesTheFolderOfItsRegularFilesOnly) {
    const auto outside = world.TempFolder() / "outside.mp4";
    std::ofstream(outside) << "not ours";
    std::filesystem::create_directories(folder / "Nested");
    std::ofstream(folder / "Nested" / "Deep.mp4") << "kept";
    std::ofstream(folder / "Old.mp4") << "old";
    std::ofstream(folder / "Old.mp4.part") << "half";
    // The link's target lies outside the cache folder. Emptying must neither delete the target nor
    // write through the link.
    std::filesystem::create_symlink(outside, folder / "Link.mp4");

    Advance({{kG1, 1}});
    EXPECT_FALSE(cache->IsCaching());
    // Old.mp4 and the half-finished Old.mp4.part are gone. The link and the subfolder are not
    // regular files, so they stay.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Link.mp4", "Nested"}));
    EXPECT_EQ(ReadFile(outside), "not ours");
    EXPECT_EQ(ReadFile(folder / "Nested" / "Deep.mp4"), "kept");
    EXPECT_EQ(world.CountLog(LogType::Log, "New set of videos to cache: "), 1);
    world.Steps(5);
    EXPECT_EQ(server.RequestCount(), 0u);

    // A cache folder that is itself a link is not followed.
    std::filesystem::remove_all(folder);
    // The real folder is swapped for a link to a directory holding a file, so following the link
    // would delete Keep.mp4.
    std::filesystem::create_directories(world.TempFolder() / "elsewhere");
    std::ofstream(world.TempFolder() / "elsewhere" / "Keep.mp4") << "keep";
    std::filesystem::create_symlink(world.TempFolder() / "elsewhere", folder);
    Advance({{kG1, 1}});
    EXPECT_TRUE(std::filesystem::exists(world.TempFolder() / "elsewhere" / "Keep.mp4"));
    EXPECT_EQ(world.CountLog(LogType::Error, "Unable to empty the video cache folder '" + folder.string() + "'."), 1);
    // Nothing at all for a missing or empty sequence, not even the folder.
    Advance({});
    ZestLib::StudentActivitySequenceManager::Instance()->AdvancedToNextActivitySequence.Raise(nullptr);
    // Two lines in total: one from the first sequence and one from the linked folder, where
    // emptying failed but the set was still announced. The empty sequence and the null one add
    // none.
    EXPECT_EQ(world.CountLog(LogType::Log, "New set of videos to cache: "), 2);
}

TEST_F(VideoCacheTest, ARunFetchesInSequenceOrderWithRepeatsAndSkipsAMissingClip) {
    Serve("ClipA", {Clip("ClipA", 5000)});
    // A clip that fails in first place shows that the run carries on to the clips after it.
    Serve("ClipB", {TestReply::Text(404, "no such clip")});
    Serve("ClipC", {Clip("ClipC")});
    // Unit by unit this gives ClipB and ClipA for kV1 1, nothing for kG1, ClipA for kV2 1 and
    // ClipC for kV1 2.
    Advance({{kV1, 1}, {kG1, 1}, {kV2, 1}, {kV1, 2}});
    // Units in sequence order; within a unit, the order the course query walks its arguments (last first).
    EXPECT_EQ(cache->VideosToCache(), (std::vector<std::string>{"ClipB", "ClipA", "ClipA", "ClipC"}));
    EXPECT_EQ(world.CountLog(LogType::Log, "New set of videos to cache: ClipB\r\nClipA\r\nClipA\r\nClipC"), 1);
    ASSERT_TRUE(RunToEnd());

    // The repeated ClipA is requested again rather than merged with the first. One scripted reply
    // answers both requests.
    EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{Path("ClipB"), Path("ClipA"), Path("ClipA"), Path("ClipC")}));
    // The second ClipA download replaces the first under the same name, and the 404 leaves nothing
    // for ClipB, so four requests end as two files.
    EXPECT_EQ(Files(), (std::vector<std::string>{"ClipA.mp4", "ClipC.mp4"}));
    EXPECT_EQ(ReadFile(Cached("ClipA")), ClipBytes("ClipA", 5000));
    // The successes after the 404 leave the cache online.
    EXPECT_FALSE(cache->IsOffline());
    const std::string address = server.Url(Path("ClipB"));
    EXPECT_EQ(world.CountLog(LogType::Log, "Attempting to download " + address + " to " + Cached("ClipB").string()), 1);
    // The spacing is uneven, with a blank before the first comma only, and the text must match
    // exactly.
    EXPECT_EQ(world.CountLog(LogType::Error, "Failed to download " + address +
                                                 "\r\n { isNetworkError: False , isHttpError: True, responseCode: 404}"),
              1);
    EXPECT_EQ(world.CountLog(LogType::Log, "Downloaded " + server.Url(Path("ClipA")) + " successfully.  5000 bytes.  Saving to " +
                                               folder.string()),
              2);
    // The helper finds the cached clip.
    ASSERT_TRUE(VideoFiles::FindClip("ClipC"));
    EXPECT_TRUE(VideoFiles::FindClip("ClipC")->cached);
}

TEST_F(VideoCacheTest, StartingAnActivityMidDownloadAbortsItAndLeavesNoPartialFile) {
    Serve("ClipA", {TestReply::StallMidBody(200, ClipBytes("ClipA", 200000))});
    Advance({{kV2, 1}});
    // Waits until the partial file is on disk. Stopping earlier would not show that the abort
    // removes it.
    ASSERT_TRUE(world.StepUntil([&] { return std::filesystem::exists(folder / "ClipA.mp4.part"); }, 10, 0.01));
    EXPECT_TRUE(cache->IsCaching());
    StartActivity();
    // No frame passes between the stop and this check, so the run has to end inside the event
    // itself.
    EXPECT_FALSE(cache->IsCaching());
    EXPECT_EQ(Files(), kNoFiles);
    // Further frames give the aborted request a chance to write late, and the folder must still be
    // empty.
    world.Steps(3);
    EXPECT_EQ(Files(), kNoFiles);
    EXPECT_FALSE(VideoFiles::ClipExists("ClipA"));
    // A stop is not a failure, so it does not start an offline period.
    EXPECT_FALSE(cache->IsOffline());
}

TEST_F(VideoCacheTest, ARunLongerThanASecondIsRatedWhenItStops) {
    struct Case {
        std::size_t bytes;
        double seconds, frame;
        const char* rateLine; // null: not rated
        bool offline;
    };
    // The rate is bytes over run time. 200000 bytes in 2 seconds give 100000, which is too slow
    // and sends the cache offline, while 600000 give 300000, which is enough. The last run takes
    // 0.9 seconds, under the one second needed, so it is not rated even though it would come to
    // about 111000.
    const std::vector<Case> cases = {
        {200000, 2.0, 0.25, "Video caching rate 100000", true},
        {600000, 2.0, 0.25, "Video caching rate 300000", false},
        {100000, 0.9, 0.3, nullptr, false},
    };
    // The line about falling below the threshold begins with the same words as the rate line, so
    // it is subtracted. A slow run logs two matching lines, which counts as one rate.
    auto rateLines = [&] { return world.CountLog(LogType::Log, "Video caching rate ") - world.CountLog(LogType::Log, "Video caching rate is"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        cache->retrySeconds = 0; // the case before may have gone offline
        world.ClearLog();
        // Holds the reply back until the planned frames have passed, so game time and not network
        // speed sets the run's length. The handler refers to this gate and to the case, so the
        // download has to finish within the same round.
        Gate held;
        server.Handle("GET", Path("ClipA"), [&held, &c](const testing_support::TestRequestRecord&) {
            held.Wait();
            return Clip("ClipA", c.bytes);
        });
        Advance({{kV2, 1}});
        world.Step(c.frame); // the request goes out, its start noted
        // Adding 0.5 before the cast rounds to the nearest whole number, as 0.9 / 0.3 may come out
        // just under 3. For 2.0 / 0.25 this gives 8 polls: seven in the loop and one after the
        // reply has landed, which makes 2 seconds from the noted start.
        const int polls = static_cast<int>(c.seconds / c.frame + 0.5);
        for (int i = 1; i < polls; ++i) world.Step(c.frame);
        held.Open();
        // The reply lands between frames, so the run lasts exactly the polls made.
        ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(Cached("ClipA")); }));
        world.Step(c.frame);
        EXPECT_FALSE(cache->IsCaching());
        // Must be restored before the stop. With a wait of zero an offline period would be over at
        // once, and the slow case could not be seen going offline.
        cache->retrySeconds = 1800;
        EXPECT_FALSE(cache->IsOffline()); // a success is online

        // The run has already finished, but the rating is logged when the activity starts.
        StartActivity();
        EXPECT_EQ(rateLines(), c.rateLine ? 1 : 0);
        if (c.rateLine) {
            EXPECT_EQ(world.CountLog(LogType::Log, c.rateLine), 1);
        }
        EXPECT_EQ(cache->IsOffline(), c.offline);
        EXPECT_EQ(world.CountLog(LogType::Log, "Video caching rate is below threshold.  Video Cache going temporarily offline."), c.offline ? 1 : 0);
        // The totals start again: a second stop rates nothing.
        StartActivity();
        EXPECT_EQ(rateLines(), c.rateLine ? 1 : 0);
    }
}

TEST_F(VideoCacheTest, AfterAFailureANewRunWaitsOutTheOfflinePeriodThenASuccessBringsTheCacheBack) {
    Serve("ClipA", {TestReply::Text(500, "server trouble")});
    Advance({{kV2, 1}});
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(cache->IsOffline());
    // Taken once the run is over, so the offline period is measured from about the moment of
    // failure.
    const double failedAt = engine::Time::TimeSinceStart();
    // Stopped at once: how long the failed transfer took in frames cannot move the offline period.
    StartActivity();
    EXPECT_EQ(world.CountLog(LogType::Error, "isNetworkError: False , isHttpError: True, responseCode: 500}"), 1);

    Serve("ClipA", {Clip("ClipA")});
    // Drops the failed request from the journal, so the counts below cover the second run only.
    server.ClearJournal();
    PassGameTimeUntil(failedAt + 600);
    Advance({{kV2, 1}});
    // The run counts as caching while it merely waits for the offline period to end, 600 seconds
    // into 1800.
    EXPECT_TRUE(cache->IsCaching());
    PassGameTimeUntil(failedAt + 1799.5);
    // Half a second before the 1800 seconds are up, nothing has been sent yet.
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(cache->IsOffline());
    ASSERT_TRUE(RunToEnd(1.0 / 3.0));
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_GE(engine::Time::TimeSinceStart(), failedAt + 1800);
    EXPECT_TRUE(std::filesystem::exists(Cached("ClipA")));
    EXPECT_FALSE(cache->IsOffline());
}

TEST_F(VideoCacheTest, ANewRunLongAfterAFailureDownloadsAtOnce) {
    // Replies are used in order: the first request is reset and the second gets the clip.
    Serve("ClipA", {TestReply::Reset(), Clip("ClipA")});
    Advance({{kV2, 1}});
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(cache->IsOffline());
    StartActivity();
    // A reset connection has no status, so it is reported as a network error with code 0, unlike
    // the 500 above, which is an HTTP error.
    EXPECT_EQ(world.CountLog(LogType::Error, "isNetworkError: True , isHttpError: False, responseCode: 0}"), 1);
    // 2000 seconds exceed the 1800 of the offline period, so the cache comes back through time
    // alone, without a success.
    PassGameTimeUntil(engine::Time::TimeSinceStart() + 2000);
    EXPECT_FALSE(cache->IsOffline());
    const double advancedAt = engine::Time::TimeSinceStart();
    Advance({{kV2, 1}});
    ASSERT_TRUE(RunToEnd());
    EXPECT_LT(engine::Time::TimeSinceStart() - advancedAt, 2.0);
    EXPECT_TRUE(std::filesystem::exists(Cached("ClipA")));
}

TEST_F(VideoCacheTest, TwentySecondsWithoutProgressGiveTheDownloadUpAndGoOffline) {
    Serve("ClipA", {TestReply::Never()});
    Advance({{kV2, 1}});
    world.Step(0.25);
    // Pumps the web layer without stepping the world, so waiting for the server to see the request
    // costs no game time and the stall is timed from a known point.
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10), [&] { engine::Web::Pump(); }));
    const double sentAt = engine::Time::TimeSinceStart();
    PassGameTimeUntil(sentAt + 19.9);
    EXPECT_TRUE(cache->IsCaching());
    EXPECT_EQ(world.CountLog(LogType::Error, "Progress stalled"), 0);
    ASSERT_TRUE(RunToEnd());
    EXPECT_GT(engine::Time::TimeSinceStart() - sentAt, 20.0);
    // The upper bound leaves a little room for the length of a frame, since the stall can only be
    // noticed on one.
    EXPECT_LE(engine::Time::TimeSinceStart() - sentAt, 20.6);
    EXPECT_EQ(world.CountLog(LogType::Error, "Progress stalled without a network error flag on the request"), 1);
    // A stall sets neither error flag and has no status, which is why it has a log line of its
    // own.
    EXPECT_EQ(world.CountLog(LogType::Error, "isNetworkError: False , isHttpError: False, responseCode: 0}"), 1);
    EXPECT_TRUE(cache->IsOffline());
    EXPECT_EQ(Files(), kNoFiles);
}

TEST_F(VideoCacheTest, NoFailureLeavesAFileTheHelperCountsAndAnEarlierGoodFileSurvives) {
    cache->retrySeconds = 0; // each case runs at once
    const std::string body = ClipBytes("ClipA", 60000);
    // The bad replies with a body carry clip bytes, so an error page saved by mistake would look
    // like a usable video.
    const std::vector<std::pair<const char*, TestReply>> faults = {
        {"500 with a body", TestReply::Text(500, body)},
        {"404 with a body", TestReply::Text(404, body)},
        {"dropped after the headers", TestReply::DropAfterHeaders(200, body)},
        {"dropped mid-body", TestReply::DropMidBody(200, body)},
        {"reset", TestReply::Reset()},
        {"stalled mid-body", TestReply::StallMidBody(200, body)},
    };
    for (const auto& [what, fault] : faults) {
        SCOPED_TRACE(what);
        // The same clip twice: the first download is good, the second fails.
        Serve("ClipA", {Clip("ClipA"), fault});
        Advance({{kV2, 1}, {kV2, 1}});
        ASSERT_TRUE(RunToEnd());
        // The exact list also rules out a leftover ClipA.mp4.part from the failed second download.
        EXPECT_EQ(Files(), (std::vector<std::string>{"ClipA.mp4"}));
        EXPECT_EQ(ReadFile(Cached("ClipA")), ClipBytes("ClipA"));

        // A clip with no earlier file stays absent.
        Serve("ClipC", {fault});
        Advance({{kV1, 2}});
        ASSERT_TRUE(RunToEnd());
        // The new sequence empties the folder first, so the good ClipA.mp4 is gone as well and the
        // failed ClipC adds nothing.
        EXPECT_EQ(Files(), kNoFiles);
        EXPECT_FALSE(VideoFiles::ClipExists("ClipC"));
    }
}

TEST_F(VideoCacheTest, NamesThatCouldLeaveTheFolderAreRefusedAndTheRestAreAddressedEncoded) {
    Serve("Song #2", {Clip("Song")});
    Advance({{kR1, 1}});
    EXPECT_EQ(world.CountLog(LogType::Error, "Refused to cache the video"), 7);
    EXPECT_EQ(world.CountLog(LogType::Error, "Refused to cache the video \"Line?Break\": not a safe file name."), 1);
    // Refused names are dropped when the list is built, so they are never requested.
    EXPECT_EQ(cache->VideosToCache(), (std::vector<std::string>{"Song #2"}));
    ASSERT_TRUE(RunToEnd());
    // An unencoded # would start a fragment and cut the path short. The file on disk keeps the
    // plain name, Song #2.mp4.
    EXPECT_EQ(world.CountLog(LogType::Log, "Attempting to download " + server.Url("/videos/k9-mwp/Song%20%232.mp4")), 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Song #2.mp4"}));
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "Escape.mp4"));

    // Building the address encodes a slash instead of refusing it, so the name stays one path
    // segment. The course is lowered but the clip name keeps its case.
    EXPECT_EQ(VideoCachingManager::DownloadUrl("https://host", "K9-MWP", "A/B?c=d&e"), "https://host/k9-mwp/A%2FB%3Fc%3Dd%26e.mp4");
    for (std::string_view name : {"ok", "Hello Song", "Ünïcode"}) EXPECT_TRUE(VideoFiles::IsSafeClipName(name)) << name;
    // The length of 5 is given because a plain literal would end at the zero byte and test just
    // "nul".
    for (std::string_view name : {std::string_view("a..b"), std::string_view("tab\tname"), std::string_view("del\x7f"), std::string_view("nul\0x", 5)})
        EXPECT_FALSE(VideoFiles::IsSafeClipName(name)) << name;
    // 246 characters plus the 9 of ".mp4.part" make 255, the usual limit for a file name. One more
    // would leave no room for the partial file.
    EXPECT_TRUE(VideoFiles::IsSafeClipName(std::string(246, 'x')));
    EXPECT_FALSE(VideoFiles::IsSafeClipName(std::string(247, 'x')));
}

TEST_F(VideoCacheTest, WithoutAHostNothingIsDownloadedAndThatIsLoggedOnce) {
    // The fixture's cache was created with a host set, so a new one is made after the settings
    // change.
    world->Destroy(cache->Owner());
    world.Step();
    nlohmann::json settings = engine::Settings::All();
    settings["region"]["global"]["videoHost"] = "";
    settings["region"]["china"]["videoHost"] = "";
    engine::Settings::Use(std::move(settings));
    world.ClearLog();
    cache = world.Create("Idle cache")->AddComponent<VideoCachingManager>();
    EXPECT_EQ(world.CountLog(LogType::Log, "No content host is set for videos"), 1);
    // The set is still worked out and logged without a host, but no run starts and the missing
    // host is not reported again.
    Advance({{kV2, 1}});
    EXPECT_FALSE(cache->IsCaching());
    world.Steps(5);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(world.CountLog(LogType::Log, "No content host is set for videos"), 1);
    EXPECT_EQ(cache->LastLogLine(), "New set of videos to cache: ClipA");
}
