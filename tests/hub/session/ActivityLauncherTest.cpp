// The launch block played through the activity harness: a unit's parameters reach the copy, "Finished"
// completes the activity once (recorded, counted, removed), a beehive launch runs under its context, and a
// template that cannot be played is skipped so that the session goes on.
#include "hub/hive/ActivityItem.h"
#include "hub/session/ActivityLauncher.h"
#include "hub/usage/DailyUsageManager.h"

#include "learning/progress/ApplicationContextManager.h"
#include "learning/progress/StudentActivitySequenceManager.h"
#include "learning/session/StudentSessionManager.h"

#include "scripting/conditions/Task.h"
#include "video/VideoValue.h"

#include "engine/core/Debug.h"
#include "engine/scene/SceneSource.h"

#include "support/ActivityHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using testing_support::ActivityHarness;
using testing_support::FakeWriteKind;

namespace {

// Launches activities in a harness world with a fake cloud and checks what each way of ending
// leaves behind. A launch makes a copy of the template, fills in its parameters and starts the
// usage timer; completing the task "Finished" ends it, the next step removes the copy, and the
// writes reach the cloud some steps later. Tests therefore step the world before they look for
// removed objects or count writes. Logout, an unplayable template and a missing current activity
// end without a completion being recorded.
constexpr const char* kVideoLesson = "60666ec4-e062-5da5-bc95-e3ba42c74f93";

/// Completes the running activity's task "Finished" as its last state does.
void CompleteFinished(ActivityHarness& h) {
    engine::SceneObject* finished = h.Find("Finished");
    ASSERT_NE(finished, nullptr);
    finished->GetComponent<Task>()->SetIsComplete();
}

/// Template texts in place of the content's while it lives.
class ScopedTemplates {
public:
    // The reader is global to the scene loader, so it affects every template loaded while this
    // object lives, not just the one under test.
    explicit ScopedTemplates(engine::scene::TextReader reader) { engine::scene::SetTemplateReader(std::move(reader)); }
    // Setting an empty reader takes the replacement out again, so later tests load the real
    // content.
    ~ScopedTemplates() { engine::scene::SetTemplateReader({}); }
    // A copy would clear the reader in its own destructor while the first object still relied on
    // it.
    ScopedTemplates(const ScopedTemplates&) = delete;
    ScopedTemplates& operator=(const ScopedTemplates&) = delete;
};

TEST(ActivityLauncher, TheUnitsParametersReachTheCopyAndFinishedCompletesItOnce) {
    ActivityHarness h;
    testing::internal::CaptureStdout();
    // Tracing is on only during the launch, and the capture starts before it, so the captured text
    // holds the launch's trace and little else.
    engine::Trace::SetEnabled(true);
    ASSERT_TRUE(h.Launch("VideoLesson", 2));
    engine::Trace::SetEnabled(false);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_NE(trace.find("activity started: VideoLesson 2"), std::string::npos) << trace;

    // Unit 2 names its own clip in place of the template's.
    auto* video = h.Find("Arguments/Video")->GetComponent<ZestLib::VideoValue>();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->videoName, "U2_WeGoSong");
    EXPECT_TRUE(ZestLib::DailyUsageManager::Instance()->IsTimerRuning());

    Task* finished = h.Find("Finished")->GetComponent<Task>();
    finished->SetIsComplete();
    // A repeat that got through would show as a count of 2 in the activities completed today, or
    // as a second CompletedActivity write.
    finished->SetIsComplete(); // a second completion in the same frame changes nothing
    EXPECT_TRUE(h.Finished());
    // The copy is still in the world when the task completes; the step carries out its removal, so
    // the lookups below must come after it.
    h.world().Step();
    EXPECT_EQ(h.Activity(), nullptr);
    EXPECT_EQ(h.world()->FindObject("VideoLesson(Clone)"), nullptr);
    EXPECT_FALSE(ZestLib::DailyUsageManager::Instance()->IsTimerRuning());
    EXPECT_EQ(ZestLib::DailyUsageManager::Instance()->RegularModeActivitiesCompletedToday(), 1);

    ASSERT_TRUE(h.StepUntilCompletionDelivered());
    const auto started = h.cloud().Writes(FakeWriteKind::StartedActivity);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].Json()["ActivityID"], kVideoLesson);
    EXPECT_EQ(started[0].Json()["UnitNumber"], 2);
    EXPECT_EQ(started[0].Json()["Context"], "Sequence");
    // Thirty more steps give a duplicate write time to arrive before the count is taken.
    h.world().Steps(30);
    EXPECT_EQ(h.cloud().Writes(FakeWriteKind::CompletedActivity).size(), 1u);
    EXPECT_EQ(h.world().CountLog(engine::LogType::Error), 0);
}

TEST(ActivityLauncher, ABeehiveEntryRunsUnderItsContextAndPopsIt) {
    ActivityHarness h;
    auto* app = ZestLib::ApplicationContextManager::Instance();
    ActivityItem item;
    item.InteractionCode = "VideoLesson";
    item.UnitNumber = 1;
    // The parse result is dereferenced unchecked, so kVideoLesson has to remain a well-formed
    // GUID.
    item.ActivityID = *ZestLib::GuidUtility::TryParse(kVideoLesson);
    // The entry brings its own arguments: the key names the argument object and "$type" the
    // component that receives the values.
    item.Arguments = engine::Json::parse(R"({"Video": {"$type": "ZestLib.VideoValue", "videoName": "U1_HelloSong"}})");
    h.launcher().LaunchActivityItem(item);
    ASSERT_TRUE(h.launcher().IsActivityRunning());
    EXPECT_TRUE(app->IsBeehive());
    CompleteFinished(h);
    // No step lies between the completion and this check, so the context has to be popped within
    // the completion call itself.
    EXPECT_FALSE(app->IsBeehive());
    EXPECT_TRUE(h.world().StepUntil([&] { return !h.cloud().Writes(FakeWriteKind::CompletedActivity).empty(); }));
    EXPECT_EQ(h.cloud().Writes(FakeWriteKind::StartedActivity).at(0).Json()["Context"], "Beehive");
}

TEST(ActivityLauncher, ALogoutMidActivityDestroysItUnrecorded) {
    ActivityHarness h;
    ASSERT_TRUE(h.Launch("VideoLesson", 1));
    // Resetting the session stands for the logout. The activity is still running, and its task
    // "Finished" is never completed.
    ZestLib::StudentSessionManager::Instance()->ResetSession();
    h.world().Step();
    EXPECT_EQ(h.Activity(), nullptr);
    EXPECT_EQ(h.world()->FindObject("VideoLesson(Clone)"), nullptr);
    EXPECT_FALSE(h.Finished());
    // A completion would be written with a delay, so an empty list means something only after
    // enough steps.
    h.world().Steps(60);
    EXPECT_TRUE(h.cloud().Writes(FakeWriteKind::CompletedActivity).empty());
}

TEST(ActivityLauncher, ASequenceActivityThatCannotBePlayedIsSkippedAndTheSessionGoesOn) {
    // A template that loads but never ends, and one that is missing.
    const std::string noTask = R"({"objects": [{"id": 1, "name": "Broken", "active": true, "components": [], "children": []}]})";
    // An empty optional makes the reader report the template as missing, while the other text
    // loads but has no task "Finished". Both must lead to the same skip.
    for (const std::optional<std::string>& text : {std::optional<std::string>(noTask), std::optional<std::string>()}) {
        ActivityHarness h;
        // Declared after the harness, so it is destroyed first and the reader is reset before the
        // world goes. It captures the loop's text by reference, which is valid because both end
        // with the same iteration.
        ScopedTemplates templates([&](std::string_view name) -> std::optional<std::string> {
            if (name == "VideoLesson") return text;
            return std::nullopt;
        });
        auto* sequence = ZestLib::StudentActivitySequenceManager::Instance();
        h.world().Step();
        ASSERT_NE(sequence->CurrentActivity(), nullptr);
        // Joins the activity's ID and the unit's number, so moving on to the same activity in
        // another unit also counts as progress. The end of the sequence gives "none", which
        // differs from the starting value too.
        const auto head = [&] {
            return sequence->CurrentActivity() ? sequence->CurrentActivity()->ID.ToString() + " " +
                                                     std::to_string(sequence->CurrentUnit()->Number)
                                               : std::string("none");
        };
        const std::string before = head();
        // Pins the starting point to the video lesson of unit 1; without it the replaced template
        // might not be the one that is launched.
        ASSERT_EQ(before, std::string(kVideoLesson) + " 1");
        h.launcher().LaunchCurrentActivity();
        EXPECT_FALSE(h.launcher().IsActivityRunning());
        EXPECT_TRUE(h.Finished()) << "the scene goes back to the road";
        EXPECT_NE(head(), before);
        EXPECT_EQ(h.world().CountLog(engine::LogType::Error, "VideoLesson 1 cannot be played"), 1);
        h.world().Step();
        // In the first case a copy may have been made before the launch failed, and it must not
        // stay in the world. In the second no copy can exist.
        EXPECT_EQ(h.world()->FindObject("Broken(Clone)"), nullptr);
        h.world().Steps(30);
        EXPECT_TRUE(h.cloud().Writes(FakeWriteKind::StartedActivity).empty()) << "a skip is not sent";
    }
}

TEST(ActivityLauncher, ALessonTapWithoutACurrentActivityGoesBackToTheRoad) {
    ActivityHarness h;
    // Without a session the sequence has no current activity, which is the state this tap has to
    // survive.
    ZestLib::StudentSessionManager::Instance()->ResetSession();
    h.launcher().LaunchCurrentActivity();
    EXPECT_TRUE(h.Finished());
    EXPECT_FALSE(h.launcher().IsActivityRunning());
    EXPECT_EQ(h.world().CountLog(engine::LogType::Warning, "no current activity"), 1);
}

} // namespace

namespace {

// Here nothing completes the task by hand: the lesson has to run to its own end, which checks the
// template's states as well as the launcher.
TEST(ActivityHarness, AVideoLessonPlaysToItsEndAndItsCompletionReachesTheService) {
    ActivityHarness h;
    ASSERT_TRUE(h.Launch("VideoLesson", 1));
    EXPECT_TRUE(h.StepUntilFinished(60));
    EXPECT_TRUE(h.StepUntilCompletionDelivered());
}

} // namespace
