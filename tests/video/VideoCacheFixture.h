// A world with the video cache on a small course, its host a loopback TestServer serving clip bytes.
#pragma once

#include "video/VideoCachingManager.h"
#include "video/VideoValue.h"

#include "learning/course/CourseManager.h"
#include "learning/course/CourseRecords.h"
#include "learning/progress/ActivityContext.h"
#include "learning/progress/StartedActivityManager.h"
#include "learning/progress/StudentActivitySequenceManager.h"

#include "support/TestServer.h"
#include "support/TestWorld.h"

#include "engine/core/Time.h"
#include "engine/storage/Settings.h"
#include "engine/web/WebTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace video_cache {

// Units: V1@1 names ClipA and ClipB, V1@2 ClipC, V2@1 ClipA, G1@1 nothing, R1@1 names to refuse and one to keep.
inline constexpr const char* kV1 = "f1000000-0000-0000-0000-000000000001";
inline constexpr const char* kV2 = "f2000000-0000-0000-0000-000000000002";
inline constexpr const char* kG1 = "f3000000-0000-0000-0000-000000000003";
inline constexpr const char* kR1 = "f4000000-0000-0000-0000-000000000004";

inline constexpr std::string_view kCourseJson = R"({
  "Code": "K9-MWP",
  "Sections": [{"ID": "5e000000-0000-0000-0000-000000000001", "Description": "One", "Activities": [
    {"ID": "f1000000-0000-0000-0000-000000000001", "InteractionCode": "VideoLesson", "Units": [
      {"Number": 1, "Arguments": {"Clips": [{"$type": "ZestLib.VideoValue", "videoName": "ClipA"},
                                            {"$type": "ZestLib.VideoValue", "videoName": "ClipB"}]}},
      {"Number": 2, "Arguments": {"Video": {"$type": "ZestLib.VideoValue", "videoName": "ClipC"}}}]},
    {"ID": "f2000000-0000-0000-0000-000000000002", "InteractionCode": "VideoLesson", "Units": [
      {"Number": 1, "Arguments": {"Video": {"$type": "ZestLib.VideoValue", "videoName": "ClipA"}}}]},
    {"ID": "f3000000-0000-0000-0000-000000000003", "InteractionCode": "Counting", "Units": [
      {"Number": 1, "Arguments": {"Count": 3}}]},
    {"ID": "f4000000-0000-0000-0000-000000000004", "InteractionCode": "VideoLesson", "Units": [
      {"Number": 1, "Arguments": {"Clips": [
        {"$type": "ZestLib.VideoValue", "videoName": "../Escape"},
        {"$type": "ZestLib.VideoValue", "videoName": "sub/Clip"},
        {"$type": "ZestLib.VideoValue", "videoName": "sub\\Clip"},
        {"$type": "ZestLib.VideoValue", "videoName": ".."},
        {"$type": "ZestLib.VideoValue", "videoName": "Bell\u0007"},
        {"$type": "ZestLib.VideoValue", "videoName": "Line\nBreak"},
        {"$type": "ZestLib.VideoValue", "videoName": ""},
        {"$type": "ZestLib.VideoValue", "videoName": "Song #2"}]}}]}]}]
})";

/// The clip bytes the server gives for a name: distinct per name and size.
inline std::string ClipBytes(const std::string& name, std::size_t size = 4000) {
    std::string bytes(size, '\0');
    // The name repeats with an offset running from 0 to 6: for "ClipA", byte 0 is 'C' and byte 5
    // is 'C' + 5 = 'H'. The name must not be empty, since its length is the divisor. Two sizes of
    // one name share their beginning, so a cut-off clip differs from the full one just by its
    // length.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(name[i % name.size()] + i % 7);
    return bytes;
}

// A file that cannot be opened reads as an empty string, so a missing and an empty file look the
// same here.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// A reply the server holds back until the test opens the gate (or the gate goes, before the server).
class Gate {
public:
    // Releases a handler still blocked in Wait when a test ends without opening the gate;
    // otherwise the server could not finish that request.
    ~Gate() { Open(); }
    void Open() {
        {
            // The flag changes under the mutex, so a waiter cannot check it, miss the notification
            // and then sleep for good.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        // The predicate lets a caller through at once when the gate is already open and sends it
        // back to sleep after a spurious wake-up. Nothing closes the gate again.
        changed_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// Sets up the cache component against the loopback server. A test serves clips, raises a sequence
// or an activity start, moves the world or just the transfers, then looks at the cache folder and
// the request journal. Members go in reverse order, so the world is still there while the server
// stops.
class VideoCacheTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    testing_support::TestServer server;
    Gate gate; // after the server: opened before the server stops
    Tessel::Tidbits::VideoCachingManager* cache = nullptr;
    std::filesystem::path folder;

    void SetUp() override {
        // Works on a copy of all settings and puts the whole object back, so the other settings
        // survive. Anything but an object is replaced first, since indexing an array or a string
        // by key would throw.
        nlohmann::json settings = engine::Settings::All();
        if (!settings.is_object()) settings = nlohmann::json::object();
        // Both regions point to the server, so the result does not depend on which of the two is
        // in force.
        for (const char* region : {"global", "china"}) settings["region"][region]["videoHost"] = server.Url("/videos/");
        engine::Settings::Use(std::move(settings));
        ZestLib::CourseManager::SetStudentCourseCode("K9-MWP");
        ZestLib::CourseManager::SetStudentCourse(std::make_shared<ZestLib::Course>(ZestLib::ReadCourse(engine::Json::parse(kCourseJson))));
        folder = Tessel::Tidbits::VideoCachingManager::CacheFolder();
        // The component comes last, when the host and the course it depends on are already in
        // place.
        cache = world.Create("Video cache")->AddComponent<Tessel::Tidbits::VideoCachingManager>();
    }

    // The course code is in lower case in the path while the clip name keeps its case; routes
    // match the path exactly.
    static std::string Path(const std::string& name) { return "/videos/k9-mwp/" + name + ".mp4"; }
    void Serve(const std::string& name, std::vector<testing_support::TestReply> replies) { server.Script("GET", Path(name), std::move(replies)); }
    static testing_support::TestReply Clip(const std::string& name, std::size_t size = 4000) {
        return {200, ClipBytes(name, size), "video/mp4", {}, 0, testing_support::TestReply::Action::Answer};
    }
    /// The clip's reply waits for the gate.
    void ServeGated(const std::string& name, std::size_t size) {
        // The handler runs later on a server thread, so name and size are captured by value.
        server.Handle("GET", Path(name), [this, name, size](const testing_support::TestRequestRecord&) {
            // Blocks the server's thread and not the test's, so the test can keep stepping while
            // the request is in flight.
            gate.Wait();
            return Clip(name, size);
        });
    }

    /// The sequence manager moves to a sequence of (activity, unit) entries.
    void Advance(const std::vector<std::pair<const char*, int>>& entries) {
        // The entries point into the activities of the installed student course, so that course
        // must stay in place while the sequence is used. An id not found in the first section adds
        // nothing, without an error.
        auto sequence = std::make_shared<ZestLib::ActivitySequence>();
        const ZestLib::Course* course = ZestLib::CourseManager::StudentCourse();
        for (const auto& [id, unit] : entries)
            for (const auto& activity : course->Sections[0].Activities)
                if (activity.ID.ToString() == id) sequence->emplace_back(&activity, unit);
        // Raises the event directly with this sequence, so a test picks the entries itself instead
        // of playing through activities.
        ZestLib::StudentActivitySequenceManager::Instance()->AdvancedToNextActivitySequence.Raise(sequence);
    }
    void StartActivity() {
        // G1 names no clips, so the started activity brings no download of its own.
        auto context = ZestLib::ActivityContext::Create(*ZestLib::Guid::Parse(kG1), 1, ZestLib::StartedActivityContext::Sequence);
        ZestLib::StartedActivityManager::Instance()->OnActivityStarted.Raise(*context);
    }

    // Gives up after 20 real seconds, whatever game time has passed. It returns true at once if
    // caching has not begun yet, so start the caching first.
    bool RunToEnd(double dt = 0.25) { return world.StepUntil([&] { return !cache->IsCaching(); }, 20, dt); }
    /// Lets game time pass in the longest frames the clock takes.
    void PassGameTimeUntil(double time) {
        while (engine::Time::TimeSinceStart() < time) world.Step(1.0 / 3.0);
    }
    /// Moves the transfers along in real time while the game clock stands still.
    static bool PumpUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) {
            // Pumps the web layer without a world step, so transfers progress while waits measured
            // in game time do not.
            engine::Web::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more, so a condition met by the last pump counts even when the time is up.
        return done();
    }

    std::filesystem::path Cached(const std::string& name) const { return folder / (name + ".mp4"); }
    /// The names in the cache folder, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        std::error_code ec;
        // With an error_code a missing folder gives an empty list instead of an exception.
        // Directory order is unspecified, hence the sort below.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Lists paths in the journal's order and keeps repeats, so a clip asked for twice appears
    // twice.
    std::vector<std::string> RequestedPaths() const {
        std::vector<std::string> out;
        for (const auto& r : server.Journal()) out.push_back(r.path);
        return out;
    }
};

} // namespace video_cache
