// The student's activity sequence: advancing on completion, skipping, stepping back, and what it shows.
#include "ProgressFixture.h"

#include "learning/progress/ApplicationContextManager.h"
#include "learning/progress/StudentActivitySequenceManager.h"

using namespace ZestLib;
using namespace progress_fixture;
using testing_support::FakeWriteKind;

namespace {

class SequencePlay : public StudentFlow {
protected:
    /// Logs in with the entries and wakes the sequence manager, which takes the next sequence.
    void Begin(std::vector<StudentSessionActivity> entries = {}) {
        LogIn(std::move(entries));
        sequence = StudentActivitySequenceManager::Instance();
        sequence->AdvancedToNextActivitySequence.Add([this](const std::shared_ptr<const ZestLib::ActivitySequence>& s) {
            events.push_back("advanced " + testing::PrintToString(s ? Names(*s) : std::vector<std::string>{"null"}));
        });
        sequence->currentActivitySequenceExhausted.AddListener([this] { events.push_back("exhausted"); });
        sequence->currentActivitySequenceNotExhausted.AddListener([this] { events.push_back("not exhausted"); });
    }
    std::vector<std::string> Current() const {
        const auto s = sequence->CurrentActivitySequence();
        return s ? Names(*s) : std::vector<std::string>{"null"};
    }
    /// Plays the head through to its completion, as the activity scenes do.
    void PlayHead() {
        const ActivityUnit head = sequence->CurrentActivitySequence()->front();
        activities->ActivityStarted(ActivityContext::Create(*head.Activity, head.UnitNumber, StartedActivityContext::Sequence));
        activities->ActivityCompleted();
    }
    static std::string Advanced(std::vector<std::string> names) { return "advanced " + testing::PrintToString(names); }

    StudentActivitySequenceManager* sequence = nullptr;
    std::vector<std::string> events;
};

} // namespace

TEST_F(SequencePlay, CompletionsShrinkTheSequenceAndTheLastTakesTheNextFromUpdatedProgress) {
    Begin();
    EXPECT_EQ(Current(), (std::vector<std::string>{"P1@1", "P2@1", "P3@1"}));
    // The session's upkeep runs first: when the sequence manager hears of a completion, the progress holds it.
    bool doneWhenHeard = false;
    sequence->currentActivitySequenceNotExhausted.AddListener([&] { doneWhenHeard = IsDone(kP1, 1); });
    PlayHead();
    EXPECT_TRUE(doneWhenHeard);
    EXPECT_EQ(Current(), (std::vector<std::string>{"P2@1", "P3@1"}));
    PlayHead();
    PlayHead();
    // Taken from progress that already holds P3: the next group, in SubSequence order.
    EXPECT_EQ(Current(), (std::vector<std::string>{"P5@1", "P4@1"}));
    EXPECT_EQ(events, (std::vector<std::string>{"not exhausted", "not exhausted", Advanced({"P5@1", "P4@1"}), "exhausted"}));
    EXPECT_EQ(WaitForWrites(FakeWriteKind::CompletedActivity, 3).size(), 3u);
}

TEST_F(SequencePlay, GoingToTheNextSequenceSkipsExactlyTheCurrentEntries) {
    Begin();
    sequence->GoToNextActivitySequence();
    for (auto id : {kP1, kP2, kP3}) EXPECT_TRUE(IsDone(id, 1));
    EXPECT_FALSE(IsDone(kP5, 1));
    EXPECT_EQ(Current(), (std::vector<std::string>{"P5@1", "P4@1"}));
    // The last skip's completion took the next sequence from inside the call; the call then took it again.
    EXPECT_EQ(events, (std::vector<std::string>{"not exhausted", "not exhausted", Advanced({"P5@1", "P4@1"}), "exhausted",
                                                Advanced({"P5@1", "P4@1"})}));
    EXPECT_EQ(activities->CurrentContext(), nullptr);

    // Skipping the head, then the last entry, which takes the next sequence.
    events.clear();
    sequence->GoToNextActivity();
    EXPECT_EQ(Current(), (std::vector<std::string>{"P4@1"}));
    sequence->GoToNextActivity();
    EXPECT_EQ(Current(), (std::vector<std::string>{"Q1@1"}));
    EXPECT_EQ(events, (std::vector<std::string>{"not exhausted", Advanced({"Q1@1"}), "exhausted"}));

    // None of the skips reached the server: the first record to arrive is the next real start.
    PlayHead();
    ASSERT_EQ(WaitForWrites(FakeWriteKind::StartedActivity, 1).size(), 1u);
    EXPECT_EQ(cloud.Writes(FakeWriteKind::StartedActivity)[0].Json()["ActivityID"], std::string(kQ1));
    EXPECT_EQ(WaitForWrites(FakeWriteKind::CompletedActivity, 1).size(), 1u);
}

TEST_F(SequencePlay, SkipsRefusedInTheTeacherMenuEndAndSkipNothing) {
    Begin();
    ApplicationContextManager::Instance()->PushContext("Teacher Menu");
    sequence->GoToNextActivity();
    EXPECT_EQ(Current(), (std::vector<std::string>{"P1@1", "P2@1", "P3@1"}));
    sequence->GoToNextActivitySequence();
    EXPECT_FALSE(IsDone(kP1, 1));
    EXPECT_EQ(Current(), (std::vector<std::string>{"P1@1", "P2@1", "P3@1"}));
}

TEST_F(SequencePlay, AWarpedCompletionTakesOffTheHeadAndSteppingBackWithdrawsIt) {
    Begin();
    auto* app = ApplicationContextManager::Instance();
    app->PushContext("Warp");
    app->SetActivityID(G(kP2));
    app->SetUnitNumber(1);
    activities->StartActivityFromApplicationContext();
    activities->ActivityCompleted();
    app->PopContext();
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "An activity was marked as completed (ID: " + std::string(kP2) +
                                                     ", Unit: 1), but it wasn't the current activity (ID: " + std::string(kP1) +
                                                     ", Unit: 1)"),
              1);
    EXPECT_EQ(Current(), (std::vector<std::string>{"P2@1", "P3@1"}));
    EXPECT_TRUE(IsDone(kP2, 1));

    // Back from the second activity: the sequence starts again at the first, and P2's completion is withdrawn.
    events.clear();
    sequence->GoToPriorActivity();
    EXPECT_EQ(Current(), (std::vector<std::string>{"P1@1", "P2@1", "P3@1"}));
    EXPECT_FALSE(IsDone(kP2, 1));
    EXPECT_TRUE(events.empty());
    const auto withdrawals = WaitForWrites(FakeWriteKind::Withdrawal, 1);
    ASSERT_EQ(withdrawals.size(), 1u);
    EXPECT_EQ(withdrawals[0].query, "activityId=" + std::string(kP2) + "&unit=1");
}

TEST_F(SequencePlay, SteppingBackFromTheFirstOfASequence) {
    // From the head of the second group: the last activity of the completed group before it.
    Begin({Entry(kP1, 1), Entry(kP2, 1), Entry(kP3, 1)});
    EXPECT_EQ(Current(), (std::vector<std::string>{"P5@1", "P4@1"}));
    sequence->GoToPriorActivity();
    EXPECT_EQ(Current(), (std::vector<std::string>{"P3@1"}));

    // From the first activity of the course there is nothing before: it starts again there.
    LogIn();
    EXPECT_EQ(Current(), (std::vector<std::string>{"P1@1", "P2@1", "P3@1"}));
    sequence->GoToPriorActivity();
    EXPECT_EQ(Current(), (std::vector<std::string>{"P1@1", "P2@1", "P3@1"}));
}

TEST_F(SequencePlay, ALoginChangeStartsFromTheNewStudentsProgress) {
    Begin({Entry(kP1, 1)});
    EXPECT_EQ(Current(), (std::vector<std::string>{"P2@1", "P3@1"}));
    // Another student straight away: the first student's entries are not skipped into the new progress.
    LogIn({Entry(kP2, 1, "Warp")});
    EXPECT_EQ(Current(), (std::vector<std::string>{"P1@1", "P3@1"}));
    EXPECT_EQ(Entries().size(), 1u);
    sessions->ResetSession();
    EXPECT_EQ(Current(), std::vector<std::string>{"null"});
}

TEST_F(SequencePlay, DisplayLinesOfTheHead) {
    Begin({Entry(kP1, 1), Entry(kP2, 1), Entry(kP3, 1), Entry(kP4, 1), Entry(kP5, 1)});
    ASSERT_EQ(Current(), (std::vector<std::string>{"Q1@1"}));
    EXPECT_EQ(sequence->NextActivityDescription(), "Unit 1 - UnitTest 3.3.1");
    EXPECT_EQ(sequence->NextActivityThumbnail(), "UnitTest");
    EXPECT_EQ(sequence->CurrentSection()->ToString(), "Next");

    sessions->ResetSession();
    EXPECT_EQ(sequence->Info1(), std::nullopt);
    EXPECT_EQ(sequence->NextActivityDescription(), std::nullopt);
    EXPECT_EQ(sequence->NextActivityThumbnail(), std::nullopt);

    LogIn();
    ASSERT_EQ(Current(), (std::vector<std::string>{"P1@1", "P2@1", "P3@1"}));
    const ILocationContext& location = *sequence;
    EXPECT_EQ(location.Info1(), "Listen one");
    EXPECT_EQ(location.Info2(), "to the song");
    EXPECT_EQ(sequence->CurrentUnit(), &A(kP1)->Units[0]);
    EXPECT_FALSE(sequence->IsCourseExhausted());
}

TEST_F(SequencePlay, AFinishedCourseGivesOneRandomPlayableActivity) {
    std::vector<StudentSessionActivity> all;
    for (const Section* s : CourseExtensions::StudentSections(CourseManager::ActiveCourse()))
        for (const auto& a : s->Activities)
            for (const auto& u : a.Units) all.push_back(Entry(a.ID.ToString(), u.Number));
    Begin(all);
    EXPECT_TRUE(sequence->IsCourseExhausted());
    for (int i = 0; i < 20; ++i) {
        const auto current = sequence->CurrentActivitySequence();
        ASSERT_EQ(current->size(), 1u);
        ASSERT_NE(current->front().Unit(), nullptr) << "an activity paired with a unit it lacks";
        PlayHead();
    }
}
