// Logging encounter results end to end: the queued write at the fake cloud service, the rows kept on the
// device for tracked activities, and the read-back of the unit's results.
#include "learning/progress/ProgressManager.h"

#include "ServiceFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Settings.h"
#include "foundation/values/BoolValue.h"
#include "foundation/values/GuidValue.h"
#include "foundation/values/StringValue.h"
#include "learning/encounters/EncounterResults.h"
#include "learning/encounters/ProgressLogger.h"
#include "learning/encounters/Question.h"
#include "learning/progress/ActivityContext.h"
#include "learning/progress/StartedActivityManager.h"
#include "learning/service/LocalData.h"
#include "learning/session/StudentSessionManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace ZestLib;
using testing_support::FakeCloud;
using testing_support::FakeWriteKind;

namespace {

// SetUp puts only this id into TrackedActivity. A test that needs an activity the device doesn't
// track starts another id.
const Guid kActivity = *Guid::Parse("a1000000-0000-0000-0000-0000000000aa");
const Guid kStarted = *Guid::Parse("5a000000-0000-0000-0000-000000000003");
const Guid kEncounter = *Guid::Parse("e1000000-0000-0000-0000-000000000001");
const Guid kOtherEncounter = *Guid::Parse("e2000000-0000-0000-0000-000000000002");
constexpr int kStudent = 7;

// Each test logs in, starts an activity and logs a result, then looks at both ends: the requests
// that reached the fake cloud, and the Progress rows in the local database. The world has to be
// stepped before a write arrives, while the rows are read straight after the call.
class ProgressLogTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        cloud.AddStudent({kStudent, "Ana", "251"});
        data = LocalData::Instance();
        data->Execute("insert into TrackedActivity (ActivityID) values (:ActivityID)", {{"ActivityID", kActivity}});
    }

    void LogIn(int studentID = kStudent) {
        auto session = std::make_shared<StudentSession>();
        // The token comes from a real login at the fake cloud, so later requests carry one that
        // the service issued.
        session->Token = FakeCloud::TokenOf(cloud.LoginStudent(kStudent));
        session->StudentID = studentID;
        session->StudentName = "Ana";
        session->SessionID = GuidUtility::NewGuid();
        // An hour ahead keeps the session unexpired for the length of a test.
        session->Expiration = WireTime::Now() + std::chrono::hours(1);
        StudentSessionManager::Instance()->SetFromSession(session);
    }

    /// The running activity; announced: started as the app starts one, so the service hears of it first.
    void Start(const Guid& activity, int unit, bool announced = false) {
        // The context carries the unit twice, in its own unit number and in the started activity,
        // so both are filled from the same argument.
        auto context = std::make_shared<ActivityContext>();
        context->SetUnitNumber(unit);
        context->SetStartedActivity({kStarted, activity, unit, WireTime::Now(), StartedActivityContext::Sequence});
        if (announced) StartedActivityManager::Instance()->ActivityStarted(context);
        else StartedActivityManager::Instance()->SetCurrentContext(context);
    }

    void KeepRow(int unit, int student) {
        // The values go in by position, so their order must match the columns of Progress. The row
        // gets kOtherEncounter, which lets a test tell it from a row that Log wrote for
        // kEncounter.
        data->Execute("insert into Progress values (:ID, :ActivityID, :UnitNumber, :StudentID, :CompletedAt, :EncounterID, :Result)",
                      {{"ID", GuidUtility::NewGuid()}, {"ActivityID", kActivity}, {"UnitNumber", unit},
                       {"StudentID", student}, {"CompletedAt", "2026-01-01T00:00:00.000Z"},
                       {"EncounterID", kOtherEncounter}, {"Result", 0.0}});
    }

    /// (unit, student, encounter) of every kept row.
    std::vector<std::tuple<int, int, std::string>> Rows() {
        // The full ordering makes the result comparable as a list, whatever order the rows were
        // inserted in.
        return data->WithReader("select UnitNumber, StudentID, EncounterID from Progress order by StudentID, UnitNumber, EncounterID",
                                [](SqlReader& r) {
                                    std::vector<std::tuple<int, int, std::string>> rows;
                                    while (r.Read()) rows.emplace_back(r.GetInt32(0), r.GetInt32(1), r.GetString(2));
                                    return rows;
                                });
    }

    // Waits for at least n writes, not exactly n. A timeout is only a non-fatal failure here, so
    // callers assert the count before they index the list.
    std::vector<testing_support::FakeWrite> AwaitProgressWrites(std::size_t n) {
        EXPECT_TRUE(world.StepUntil([&] { return cloud.Writes(FakeWriteKind::Progress).size() >= n; }));
        return cloud.Writes(FakeWriteKind::Progress);
    }

    LocalData* data = nullptr;
};

// A result logged in unit 3 removes the same student's rows for units 1 and 2, but keeps the row
// already there for unit 3 and the row of student 8.
TEST_F(ProgressLogTest, AResultOfATrackedActivityIsQueuedAndKeptInPlaceOfTheLowerUnits) {
    LogIn();
    Start(kActivity, 3);
    KeepRow(1, kStudent);
    KeepRow(2, kStudent);
    KeepRow(3, kStudent);
    KeepRow(1, 8); // another student's

    // The completion time is taken inside Log, so it can only be checked against a bracket of two
    // readings. Both bounds are inclusive because the clock may not have moved between them.
    const UtcTime before = WireTime::Now();
    ProgressManager::Log(kEncounter, 1.0f);
    const UtcTime after = WireTime::Now();

    // The body byte for byte; only the time is not known beforehand.
    const auto writes = AwaitProgressWrites(1);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].method, "POST");
    EXPECT_EQ(writes[0].path, "/started-activity/" + kStarted.ToString() + "/progress");
    EXPECT_EQ(writes[0].studentID, kStudent);
    // The time is read from the body first and then put into the expected text. Everything else is
    // therefore compared literally: the order of the keys, the absence of spaces, and a whole
    // result written as 1.0 and not 1.
    const std::string completedAt = writes[0].Json().value("CompletedAt", "");
    const auto at = WireTime::ParseUtc(completedAt);
    ASSERT_TRUE(at) << writes[0].body;
    EXPECT_LE(before, *at);
    EXPECT_LE(*at, after);
    EXPECT_EQ(writes[0].body, R"({"StartedActivityID":")" + kStarted.ToString() + R"(","EncounterID":")" +
                                  kEncounter.ToString() + R"(","CompletedAt":")" + completedAt + R"(","Result":1.0})");

    const std::string encounter = kEncounter.ToString(), other = kOtherEncounter.ToString();
    // Sorted by student, then unit, then encounter: student 7 comes before 8, and within unit 3
    // the logged e1 id comes before the kept e2 id.
    EXPECT_EQ(Rows(), (std::vector<std::tuple<int, int, std::string>>{
                          {3, kStudent, encounter}, {3, kStudent, other}, {1, 8, other}}));
}

// Two calls to the logger must give exactly one write, and no row because the activity isn't
// tracked.
TEST_F(ProgressLogTest, TheLoggerOfTheSceneLogsOnlyWithBothValuesAndAnUntrackedActivityIsOnlyQueued) {
    LogIn();
    // This id was not inserted into TrackedActivity, which is what keeps the Progress table empty
    // at the end.
    Start(*Guid::Parse("a2000000-0000-0000-0000-0000000000bb"), 2);
    engine::SceneObject* o = world.Create("Logger");
    auto* logger = o->AddComponent<ProgressLogger>();
    auto* encounter = o->AddComponent<GuidValue>();
    encounter->SetValue(kEncounter);
    auto* success = o->AddComponent<BoolValue>();
    logger->encounterId = encounter;
    logger->Log(); // no success value yet: nothing

    // The BoolValue is attached but was never set. That is enough for the logger to send, and the
    // result goes out as 0.0.
    logger->successValue = success;
    logger->Log();
    const auto writes = AwaitProgressWrites(1);
    // The wait above ends at the first write. These extra steps give a second one, such as from
    // the call without a success value, time to arrive before the count is checked.
    world.Steps(30);
    ASSERT_EQ(cloud.Writes(FakeWriteKind::Progress).size(), 1u);
    EXPECT_NE(writes[0].body.find(R"("EncounterID":")" + kEncounter.ToString() + R"(","CompletedAt")"), std::string::npos);
    EXPECT_NE(writes[0].body.find(R"("Result":0.0})"), std::string::npos) << writes[0].body;
    EXPECT_TRUE(Rows().empty());
}

// Goes through the cases in turn: no session, a demo session, and a session without an activity. A
// valid log at the end shows that none of them left a write or a row behind.
TEST_F(ProgressLogTest, WithoutAStudentOrARunningActivityNothingIsSentOrKept) {
    // The calls that must be dropped use kOtherEncounter and the valid one uses kEncounter, so the
    // id in the single write tells which call got through.
    ProgressManager::Log(kOtherEncounter, 1.0f);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "LogProgress: won't log because there is no session"), 1);

    // A demo session keeps everything local, silently. (The world puts the settings back when it ends.)
    nlohmann::json settings = engine::Settings::All();
    settings["course"]["demoCourseName"] = "DEMO-CLASS";
    // The setting must be in use before the demo session is created. The code passed there differs
    // from it only in case, and the session still counts as a demo one.
    engine::Settings::Use(settings);
    StudentSessionManager::Instance()->CreateDemoSession("Demo", "demo-class");
    ASSERT_TRUE(StudentSessionManager::IsDemoSession());
    Start(kActivity, 1);
    ProgressManager::Log(kOtherEncounter, 1.0f);
    // Cleared now so that the login below meets a session without an activity; otherwise the
    // context of the demo part would still be current.
    StartedActivityManager::Instance()->SetCurrentContext(nullptr);
    // The shorter text matches any refusal. The count is still the one from the call without a
    // session, so the demo call added no error.
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "LogProgress"), 1);

    LogIn();
    ProgressManager::Log(kOtherEncounter, 1.0f);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "LogProgress: won't log because there is no activity context."), 1);

    // Writes go out in order, so a refused one would have arrived before this one.
    Start(kActivity, 1);
    ProgressManager::Log(kEncounter, 1.0f);
    const auto writes = AwaitProgressWrites(1);
    world.Steps(30);
    ASSERT_EQ(cloud.Writes(FakeWriteKind::Progress).size(), 1u);
    EXPECT_EQ(writes[0].Json()["EncounterID"], kEncounter.ToString());
    // The activity is tracked and was also running in the demo session, so a single row shows that
    // the demo result wasn't kept on the device either.
    EXPECT_EQ(Rows().size(), 1u);
}

// Follows one choice the whole way: the answer tells its question, the question logs the result,
// the write reaches the service, and a read by activity and unit returns it.
TEST_F(ProgressLogTest, AChosenAnswerIsLoggedAndReadBackFromTheService) {
    LogIn();
    // Announced because the progress body names only the started activity, not the activity or
    // unit. The service must know the started activity before it can answer a read by activity and
    // unit.
    Start(kActivity, 2, true);
    engine::SceneObject* questionObject = world.Create("Question");
    auto* question = questionObject->AddComponent<Question>();
    question->correctConcept = "cat";
    question->correctEncounterId = kEncounter;
    // Being a child of the question's object is what links the answer to the question; no
    // reference is set here.
    engine::SceneObject* answerObject = world.Create("Cat", questionObject);
    auto* catText = answerObject->AddComponent<StringValue>();
    // Differs from the correct concept "cat" in case only, and still counts as correct with a
    // result of 1.0.
    catText->SetValue("CAT");
    auto* answer = answerObject->AddComponent<Answer>();
    answer->conceptValue = catText;

    answer->Selected();
    const auto writes = AwaitProgressWrites(1);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].Json()["Result"], 1.0);

    bool done = false;
    std::vector<CompleteEncounter> results;
    // A routine needs a behaviour to run on, so a plain one is created for it. Both callbacks set
    // done, so an error ends the wait at once and doesn't run into the timeout.
    world.Create("Review")->AddComponent<engine::Behaviour>()->StartRoutine(
        EncounterResults::InternalGetCompleteEncountersByActivityUnit(
            kActivity, 2, 1.0f, [&](const std::string& e) { ADD_FAILURE() << e; done = true; },
            [&](const std::vector<CompleteEncounter>& list) { results = list; done = true; }));
    ASSERT_TRUE(world.StepUntil([&] { return done; }));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].EncounterID, kEncounter);
    EXPECT_EQ(results[0].Result, 1.0f);
}

} // namespace
