// Time codes on a video's clock, and the streaming manager's turns and stutter log.
#include "VideoPlayerFixture.h"

#include "video/VideoHelper.h"
#include "video/VideoStreamingManager.h"
#include "video/VideoTimecodeEvent.h"

#include "engine/core/World.h"
#include "engine/storage/Folders.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>

using Tessel::Tidbits::MakeStreamAction;
using Tessel::Tidbits::VideoHelper;
using Tessel::Tidbits::VideoStreamingManager;
using Tessel::Tidbits::VideoTimecodeEvent;

namespace {

class Timecode : public VideoPlayerFixture {};

// The scripted clock is set in milliseconds while time codes are in seconds, so 1900 is still
// before time code 2 and 2000 reaches it exactly.
TEST_F(Timecode, FiresOnceAtItsTimeAndSetTimecodeRearmsIt) {
    auto* helper = w.Create("Lesson")->AddComponent<VideoHelper>();
    helper->mesh = Quad();
    // This event is never given a time code. It watches the same clock as the other one and must
    // stay silent even when that clock jumps far ahead.
    auto* never = helper->Owner()->AddComponent<VideoTimecodeEvent>();
    never->video = helper;
    auto* at2 = helper->Owner()->AddComponent<VideoTimecodeEvent>();
    at2->video = helper;
    int fired = 0, neverFired = 0;
    at2->onTimeCodeReached.AddListener([&] { ++fired; });
    never->onTimeCodeReached.AddListener([&] { ++neverFired; });
    at2->SetTimecode(2);
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "new event time code = 2"), 1);

    w.Step();
    ASSERT_TRUE(helper->HasPlayer());
    Plugin().SetTime(1900);
    w.Step();
    EXPECT_EQ(fired, 0);
    Plugin().SetTime(2000);
    // The clock stands at the time code for three steps, yet the event fires once: firing disarms
    // it until it is armed again.
    w.Steps(3);
    EXPECT_EQ(fired, 1);

    // Zero does not replace the stored time. The event keeps 2 and is armed again, and as the
    // clock still reads 2 seconds it fires on the next step.
    at2->SetTimecode(0); // re-armed at the old time
    EXPECT_FLOAT_EQ(at2->timeCode, 2);
    w.Step();
    EXPECT_EQ(fired, 2);
    at2->SetTimecode(5);
    Plugin().SetTime(4000);
    w.Step();
    EXPECT_EQ(fired, 2);
    // Far beyond 5 seconds, so the event fires a third time. Resetting then arms it with the time
    // already passed, which gives the fourth on the following step.
    Plugin().SetTime(1e12);
    w.Step();
    at2->ResetTimeCode();
    w.Step();
    EXPECT_EQ(fired, 4);
    EXPECT_EQ(neverFired, 0);
}

TEST(StreamingManager, GivesTurnsInOrderAndForgetsTheQueueOnASceneLoad) {
    testing_support::TestWorld w;
    const auto content = w.TempFolder() / "content";
    // LoadScene below needs a real scene file, so an empty one is written and its folder made the
    // content folder first.
    std::filesystem::create_directories(content / "Scenes");
    std::ofstream(content / "Scenes/Empty.json") << R"({"name": "Empty", "objects": []})";
    engine::Folders::SetContent(content);
    auto* manager = VideoStreamingManager::Instance();
    ASSERT_NE(manager, nullptr);
    engine::SceneObject* root = manager->Owner();
    while (root->Parent()) root = root->Parent();
    // The manager has to outlive the scene load further down, and it is the topmost object above
    // it that is kept.
    w->DontDestroyOnLoad(root);
    w.Step();
    std::string turns;
    auto a = MakeStreamAction([&] { turns += "a "; });
    auto b = MakeStreamAction([&] { turns += "b "; });
    auto thrower = MakeStreamAction([&] {
        turns += "throws ";
        throw std::runtime_error("no stream");
    });
    // With no stream running, the first action gets its turn inside the call, and later ones wait.
    // Queueing b twice logs an error but keeps both entries, which is why b runs twice below. A
    // null action is logged and adds no turn.
    manager->QueueForStream(a);
    manager->QueueForStream(b);
    manager->QueueForStream(b);
    manager->QueueForStream(nullptr);
    EXPECT_EQ(turns, "a ");
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "QueueForStream received a null parameter."), 1);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "registered to stream while it was already registered to stream"), 1);
    manager->NotifyStreamingSuccess();
    // Each success ends the current turn and starts the next: the first runs b, the second runs
    // the repeated b, and the third finds the queue empty and leaves no current stream.
    manager->NotifyStreamingSuccess();
    EXPECT_EQ(turns, "a b b ");
    manager->NotifyStreamingSuccess();
    EXPECT_FALSE(manager->HasCurrentStream());
    manager->QueueForStream(thrower);
    // The exception is logged and does not reach the caller, but the failed action still holds its
    // turn, so a has to wait.
    manager->QueueForStream(a);
    EXPECT_EQ(turns, "a b b throws ");
    EXPECT_EQ(w.CountLog(engine::LogType::Exception, "no stream"), 1);

    ASSERT_TRUE(w->LoadScene("Empty"));
    w.Step();
    ASSERT_EQ(VideoStreamingManager::Instance(), manager);
    // Before the load the throwing action held the turn and a was pending. Both are gone now, so b
    // starts at once and a is never run.
    EXPECT_FALSE(manager->HasCurrentStream());
    EXPECT_EQ(manager->PendingCount(), 0u);
    manager->QueueForStream(b);
    EXPECT_EQ(turns, "a b b throws b ");
}

TEST(StreamingManager, LogsStuttersAfterTheGracePeriodAndReportsThemAsJson) {
    testing_support::TestWorld w;
    auto* manager = VideoStreamingManager::Instance();
    w.Step();
    auto a = MakeStreamAction([] {});
    manager->QueueForStream(a);
    w.Steps(10, 0.1); // one second of buffer
    // A failure only 1 second after the turn began gets the milder warning about buffer time, but
    // it is still entered in the report.
    manager->NotifyStreamingFailure("U1_HelloSong", 0.5f);
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "Clip was not given sufficient buffer time: U1_HelloSong"), 1);
    manager->QueueForStream(a);
    // 40 steps of 0.1 make 4 seconds. The buffer time is counted from this second turn, not from
    // the first, which would give 5.
    w.Steps(40, 0.1);
    manager->NotifyStreamingFailure("U2_WeGoSong", 2.25f);
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "Stream Stutter: { clipName: U2_WeGoSong, Scene: Unknown, bufferTime: 4"), 1);

    // The ordered JSON type keeps the keys as they were written, which the comparison of key order
    // at the end relies on.
    const auto report = nlohmann::ordered_json::parse(manager->GetReport());
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0]["ClipName"], "U1_HelloSong");
    EXPECT_NEAR(report[0]["BufferTime"].get<double>(), 1.0, 1e-3);
    EXPECT_EQ(report[1]["SceneName"], "Unknown");
    EXPECT_NEAR(report[1]["BufferTime"].get<double>(), 4.0, 1e-3);
    EXPECT_DOUBLE_EQ(report[1]["ClipTime"].get<double>(), 2.25);
    // The time stamp is on the running clock, about 1 + 4 = 5 seconds, with some room for the step
    // taken before the first turn.
    EXPECT_NEAR(report[1]["StutterTimeStamp"].get<double>(), 5.0, 0.1);
    std::vector<std::string> keys;
    for (auto& [key, value] : report[1].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"StutterTimeStamp", "SceneName", "ClipName", "BufferTime", "ClipTime"}));
}

} // namespace
