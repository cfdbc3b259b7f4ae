// Where a student stands in the course, the next sequence and the skip pass, over one fixture course.
#include "ProgressFixture.h"

#include "learning/progress/ActivityContext.h"
#include "learning/progress/ProgressManager.h"

using namespace ZestLib;
using namespace progress_fixture;
using testing_support::TestWorld;

namespace {

// The fixture and the session manager share one session object. A test can therefore change
// session->Progress directly, and ProgressManager sees the change on its next call.
class ProgressRules : public ::testing::Test {
protected:
    void SetUp() override {
        // The course goes in first, because making a session current runs the skip pass, which
        // walks the active course.
        InstallCourse();
        session = NewSession();
        StudentSessionManager::Instance()->SetFromSession(session);
    }
    /// Replaces the student's progress in the active course.
    void Progress(std::vector<StudentSessionActivity> entries, std::string code = std::string(kCourseCode)) {
        // Assigned straight to the session, so neither the skip pass nor a change event runs.
        // Tests that want the pass call it themselves.
        StudentSessionProgress p;
        p.CourseCode = std::move(code);
        p.Activities = std::move(entries);
        session->Progress = std::move(p);
    }
    std::vector<std::string> Next() {
        // The word "null" keeps a missing sequence apart from an empty one in the comparisons.
        const auto next = ProgressManager::NextActivitySequence();
        return next ? Names(*next) : std::vector<std::string>{"null"};
    }
    std::string Section() {
        const auto* s = ProgressManager::GetCurrentSection();
        return s ? s->ToString() : "null";
    }

    TestWorld w;
    std::shared_ptr<StudentSession> session;
};

// Entries are made as sequence play in one unit, completed unless another code is given.
std::vector<StudentSessionActivity> Done(std::initializer_list<std::string_view> ids, int unit,
                                         ActivityResultCode code = ActivityResultCode::COM) {
    std::vector<StudentSessionActivity> out;
    for (auto id : ids) out.push_back(Entry(id, unit, "Sequence", code));
    return out;
}

template <class... Lists>
std::vector<StudentSessionActivity> Join(Lists... lists) {
    // Appends the lists in the order of the arguments.
    std::vector<StudentSessionActivity> out;
    (out.insert(out.end(), lists.begin(), lists.end()), ...);
    return out;
}

} // namespace

// Each row gives the played entries and the expected unit, section, next sequence and finished
// flag.
TEST_F(ProgressRules, StandingAndNextSequenceFollowTheEarliestUnfinishedGroup) {
    const auto unit1 = Done({kP1, kP2, kP3, kP4, kP5, kQ1}, 1);
    // P3 is missing because it isn't part of unit 2. Q2 is left out on purpose, so this list stops
    // one activity short of completing the unit.
    const auto unit2 = Done({kP1, kP2, kP4, kP5, kQ1}, 2);
    StudentSessionActivity startedOnly = Entry(kP1, 1);
    // Leaves an activity that was started but has no result.
    startedOnly.ResultCode.reset();
    struct Case {
        const char* what;
        std::vector<StudentSessionActivity> entries;
        int unit;
        std::string section;
        std::vector<std::string> next;
        bool finished;
    };
    // The next sequence is the earliest unfinished group without its finished members: with P2
    // played, P1 and P3 remain. Once all three units are done the current unit is 4, one past the
    // last, and there is no section or sequence.
    const Case cases[] = {
        {"nothing played", {}, 1, "Start", {"P1@1", "P2@1", "P3@1"}, false},
        {"an entry without a result is not done", {startedOnly}, 1, "Start", {"P1@1", "P2@1", "P3@1"}, false},
        {"the middle of a sequence played", Done({kP2}, 1), 1, "Start", {"P1@1", "P3@1"}, false},
        {"a later group by SubSequence, not list order", Done({kP1, kP2, kP3}, 1), 1, "Start", {"P5@1", "P4@1"}, false},
        {"next section: groups by first occurrence", Done({kP1, kP2, kP3, kP4, kP5}, 1), 1, "Next", {"Q1@1"}, false},
        {"unit 1 done; the teachers' activity does not count", unit1, 2, "Start", {"P1@2", "P2@2"}, false},
        {"skipped counts as done", Done({kP1, kP2, kP3, kP4, kP5, kQ1}, 1, ActivityResultCode::SKP), 2, "Start",
         {"P1@2", "P2@2"}, false},
        {"the unit of another entry does not count", Done({kP1, kP2, kP3}, 2), 1, "Start", {"P1@1", "P2@1", "P3@1"}, false},
        {"last group of unit 2", Join(unit1, unit2), 2, "Next", {"Q2@2"}, false},
        {"everything done", Join(unit1, unit2, Done({kQ2}, 2), Done({kQ1}, 3)), 4, "null", {"null"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the whole progress, so nothing carries over from the row before.
        Progress(c.entries);
        EXPECT_EQ(ProgressManager::GetCurrentUnit(), c.unit);
        EXPECT_EQ(Section(), c.section);
        EXPECT_EQ(Next(), c.next);
        EXPECT_EQ(ProgressManager::HasFinishedCourse(), c.finished);
    }
    EXPECT_EQ(ProgressManager::GetLastUnit(), 3);
}

TEST_F(ProgressRules, AnotherCourseOrNoCourseCountsAsNoProgress) {
    // The entries would complete a group of the active course, but under another course code they
    // are ignored, so even unit 1 isn't complete.
    Progress(Done({kP1, kP2, kP3}, 1), "K9-OTHER");
    EXPECT_EQ(ProgressManager::GetProgress(), nullptr);
    EXPECT_EQ(Section(), "null");
    EXPECT_EQ(Next(), std::vector<std::string>{"null"});
    EXPECT_FALSE(ProgressManager::AllActivitiesCompleteOrSkippedForUnit(1));
    // An empty course code doesn't match the active course either.
    Progress({}, "");
    EXPECT_EQ(ProgressManager::GetProgress(), nullptr);

    Progress(Done({kP1}, 1));
    ASSERT_NE(ProgressManager::GetProgress(), nullptr);
    ActivityContext* none = nullptr;
    EXPECT_FALSE(ProgressManager::IsActivityComplete(none));
    // The entry was made by sequence play and is asked about in a review context. Only activity
    // and unit decide, so unit 1 is complete and unit 2 is not.
    EXPECT_TRUE(ProgressManager::IsActivityComplete(ActivityContext::Create(G(kP1), 1, StartedActivityContext::Review).get()));
    EXPECT_FALSE(ProgressManager::IsActivityComplete(ActivityContext::Create(G(kP1), 2, StartedActivityContext::Review).get()));

    // Without a course the current unit is 1 and the last unit 0. Being past the last unit must
    // not count as finished here, so that case needs its own answer.
    CourseManager::SetStudentCourse(nullptr);
    EXPECT_EQ(ProgressManager::GetCurrentUnit(), 1);
    EXPECT_EQ(ProgressManager::GetLastUnit(), 0);
    EXPECT_EQ(Section(), "null");
    EXPECT_FALSE(ProgressManager::HasFinishedCourse());
    ProgressManager::SkipUnCompleteActivitiesBeforeProgress(); // nothing to walk
    EXPECT_EQ(session->Progress->Activities.size(), 1u);
}

// The only activity has units 1 and 3. With unit 1 done the count stops at 2, which has no
// activities and so no section, and since 2 is below the last unit 3 the course isn't finished.
TEST_F(ProgressRules, AGapInTheUnitNumbersEndsTheCount) {
    InstallCourse(R"({"Code": "K9-GAP", "Sections": [{"ID": "5e000000-0000-0000-0000-0000000000b1", "Activities": [
        {"ID": "10000000-0000-0000-0000-000000000001", "Units": [{"Number": 1}, {"Number": 3}]}]}]})",
                  "K9-GAP");
    Progress(Done({kP1}, 1), "K9-GAP");
    EXPECT_EQ(ProgressManager::GetCurrentUnit(), 2);
    EXPECT_EQ(ProgressManager::GetLastUnit(), 3);
    EXPECT_FALSE(ProgressManager::HasFinishedCourse());
    EXPECT_EQ(Section(), "null");
}

// Every unit before the mark is filled, and the mark's own unit up to the mark's position. An
// activity that already has an entry for the unit is left alone, even one without a result such as
// P3 in unit 1.
TEST_F(ProgressRules, SkipPassMarksWhatSequencePlayPassedBy) {
    StudentSessionActivity reviewedUnfinished = Entry(kP3, 1, "Review");
    reviewedUnfinished.ResultCode.reset();
    // Sequence play reached unit 2, furthest at P5 (position 4); the warp into unit 3 does not move the mark.
    Progress({Entry(kP2, 1), Entry(kP5, 2), Entry(kQ1, 3, "Warp"), Entry(kP1, 2, ""), reviewedUnfinished});
    int changes = 0;
    // Added after the setup, so it counts only changes raised from here on.
    StudentSessionManager::Instance()->SessionChanged.Add([&](auto&&...) { ++changes; });

    ProgressManager::SkipUnCompleteActivitiesBeforeProgress();
    // A reference to the live list, so the checks after the second pass see anything it might have
    // added.
    const auto& entries = session->Progress->Activities;
    ASSERT_EQ(entries.size(), 11u);
    std::vector<std::string> appended;
    // The five given entries keep their places, and the skips follow from index 5.
    for (std::size_t i = 5; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].ResultCode, ActivityResultCode::SKP);
        EXPECT_EQ(entries[i].StartedActivityContext, "");
        EXPECT_FALSE(entries[i].StartedActivityID.has_value());
        appended.push_back(ShortName(entries[i].ActivityID) + "@" + std::to_string(entries[i].UnitNumber));
    }
    // Ordered by course position, then unit. Unit 1 lacked P1, P4, P5 and Q1; unit 2 lacked P2 and
    // P4 before P5. Q1 in unit 2 lies beyond the mark and isn't skipped.
    EXPECT_EQ(appended, (std::vector<std::string>{"P1@1", "P2@2", "P4@1", "P4@2", "P5@1", "Q1@1"}));
    // One event for the whole pass, not one for each of the six entries.
    EXPECT_EQ(changes, 1);

    // A second pass finds every gap filled. It adds nothing and raises no event.
    ProgressManager::SkipUnCompleteActivitiesBeforeProgress();
    EXPECT_EQ(entries.size(), 11u);
    EXPECT_EQ(changes, 1);
}

// Entries started by "Warp" or "Skip" set no mark, so P1 to P3 stay open although P4 and P5 were
// played. Missing progress is not created either.
TEST_F(ProgressRules, SkipPassWithoutSequencePlayOrProgressAddsNothing) {
    Progress({Entry(kP4, 1, "Warp"), Entry(kP5, 1, "Skip")});
    ProgressManager::SkipUnCompleteActivitiesBeforeProgress();
    EXPECT_EQ(session->Progress->Activities.size(), 2u);
    session->Progress.reset();
    ProgressManager::SkipUnCompleteActivitiesBeforeProgress();
    EXPECT_FALSE(session->Progress.has_value());
}

TEST_F(ProgressRules, SkipPassRunsWhenASessionBecomesCurrentAndAtWakeWithAStoredOne) {
    // Before SessionChanged is raised, the new session's progress already holds the skips.
    auto next = NewSession();
    StudentSessionProgress p;
    p.CourseCode = std::string(kCourseCode);
    p.Activities = {Entry(kP3, 1)};
    next->Progress = p;
    std::size_t heard = 0;
    // The size is read inside the handler, so it shows what a listener finds at that moment and
    // not what is there after the call returns.
    StudentSessionManager::Instance()->LoggedInChanged.Add([&](auto&&...) { heard = next->Progress->Activities.size(); });
    StudentSessionManager::Instance()->SetFromSession(next);
    EXPECT_EQ(heard, 3u); // P3, then SKP for P1 and P2

    // Progress changed without a pass and stored; the next manager to wake runs it.
    next->Progress->Activities = {Entry(kP4, 1)};
    StudentSessionManager::Instance()->Changed();
    // With the manager destroyed, the next Instance() call has to build a new one, which loads the
    // stored session as it wakes.
    w->DestroyImmediate(StudentSessionManager::Instance());
    auto* reborn = StudentSessionManager::Instance();
    ASSERT_TRUE(reborn->Session() && reborn->Session()->Progress);
    // Read from the new manager's session, because next was handed to the destroyed one.
    EXPECT_EQ(reborn->Session()->Progress->Activities.size(), 4u); // P4, then P1 P2 P3
}
