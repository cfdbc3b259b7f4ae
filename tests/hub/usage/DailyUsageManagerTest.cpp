// The daily usage manager against the fake cloud service: limits, counting, the day's record and IsUsageMet.
#include "hub/usage/UsageFixture.h"

#include "engine/input/KeyCode.h"
#include "engine/platform/Platform.h"
#include "engine/storage/Files.h"
#include "engine/storage/Preferences.h"
#include "foundation/values/ResourceValue.h"
#include "learning/course/CourseManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace usage_tests;
using progress_fixture::Entry;
using progress_fixture::kStudentID;

namespace {

// The number in the path has to be that of kStudentID: the tests store limits under kStudentID but
// place faults and look up requests by this path, so a mismatch would leave the faults without
// effect.
const std::string kLimitsPath = "/student/41/usage-limit/K9-MWP"; // the build's course, whatever the student's

// The tests drive one manager through log-ins, counted activities and stepped frames, then compare
// three views of the same record: the manager's getters, the cached copy and what the fake cloud
// holds. Replies arrive while the world is stepped, so a test waits for a log line or a server
// state before it checks values.
class DailyUsageManagerTest : public UsageFixture {};

// Each case runs two fetches: one that brings both limits to 9, then the one under test. Without
// the first, a reply that was ignored could not be told from one that gave the defaults of 5 and
// 0.
TEST_F(DailyUsageManagerTest, TheLimitsReplyGivesTheLimitsOrTheDefaults) {
    struct Case {
        const char* name;
        std::optional<std::string> reply; // none: the fault answers
        std::optional<FakeFault> fault;
        int daily, unit;
        const char* log; // a line of the log (any kind) that the reply leaves
    };
    // A daily limit of zero or less discards the whole reply: 0 with a unit limit of 3 gives 5 and
    // 0, not 5 and 3. A negative unit limit costs only itself: 4 with -2 gives 4 and 0.
    const Case cases[] = {
        {"set", R"({"DailyActivityLimit":2,"UnitLimit":3})", {}, 2, 3, "Received usage limits: {\"DailyActivityLimit\":2"},
        {"empty object", "{}", {}, 5, 0, "No usage limits explicitly set, using defaults."},
        {"empty text", "", {}, 5, 0, "No usage limits explicitly set, using defaults."},
        {"zero daily limit", R"({"DailyActivityLimit":0,"UnitLimit":3})", {}, 5, 0, "No usage limits explicitly set"},
        {"daily limit only", R"({"DailyActivityLimit":2})", {}, 2, 0, "Received usage limits"},
        {"negative daily limit", R"({"DailyActivityLimit":-1,"UnitLimit":3})", {}, 5, 0, "No usage limits explicitly set"},
        {"negative unit limit", R"({"DailyActivityLimit":4,"UnitLimit":-2})", {}, 4, 0, "Received usage limits"},
        {"not JSON", "five a day", {}, 5, 0, "Failed to fetch usage limits, reverting to defaults."},
        {"wrong kind", R"({"DailyActivityLimit":"many"})", {}, 5, 0, "Failed to fetch usage limits, reverting to defaults."},
        {"not an object", "[3]", {}, 5, 0, "Failed to fetch usage limits, reverting to defaults."},
        {"HTTP 500", {}, FakeFault::HttpError(500, "down"), 5, 0, "Failed to fetch usage limits, reverting to defaults."},
        {"dropped", {}, FakeFault::DropConnection(), 5, 0, "Failed to fetch usage limits, reverting to defaults."},
    };
    DailyUsageManager& m = Started();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Limits other than the defaults first, so each case shows its own effect.
        cloud.SetUsageLimit(kStudentID, R"({"DailyActivityLimit":9,"UnitLimit":9})");
        w.ClearLog();
        m.FetchUsageLimits();
        ASSERT_TRUE(LimitsRead());
        ASSERT_EQ(m.DailyActivityLimit(), 9);
        if (k.reply) cloud.SetUsageLimit(kStudentID, *k.reply);
        // The fault serves one request. The cloud still holds the nines at this point, so reading
        // 5 and 0 afterwards shows that a failed fetch drops the earlier limits instead of keeping
        // them.
        if (k.fault) cloud.Fault("GET", kLimitsPath, *k.fault, 1);
        // The log is cleared again because the first fetch also writes "Received usage limits",
        // which would end the wait below before the second reply is in.
        w.ClearLog();
        m.FetchUsageLimits();
        ASSERT_TRUE(w.StepUntil([&] { return w.CountLog(engine::LogType::Log, k.log) + w.CountLog(engine::LogType::Error, k.log) > 0; },
                                10, 0.25));
        EXPECT_EQ(m.DailyActivityLimit(), k.daily);
        EXPECT_EQ(m.UnitLimit(), k.unit);
        EXPECT_EQ(w.CountLog(engine::LogType::Exception), 0);
        ZestLib::ServiceManager::NetworkSuccess(); // a failure marks the service offline for a while
    }
    // Every request carried the student's token.
    const auto requests = cloud.Requests("GET", kLimitsPath);
    EXPECT_FALSE(requests.empty());
    for (const auto& r : requests) {
        const auto auth = r.headers.find("Authorization");
        ASSERT_NE(auth, r.headers.end());
        EXPECT_EQ(auth->second, "Bearer " + Token());
    }
}

// The cloud holds a limit of 1, but its answer never comes. Four activities not meeting the usage
// shows that the 1 was not applied, and the fifth meets the default of 5.
TEST_F(DailyUsageManagerTest, UntilTheLimitsAnswerTheDefaultsHold) {
    cloud.SetUsageLimit(kStudentID, R"({"DailyActivityLimit":1})");
    cloud.Fault("GET", kLimitsPath, FakeFault::NoAnswer());
    LogIn();
    DailyUsageManager& m = Manager();
    ASSERT_TRUE(RecordRead());
    w.Steps(30);
    // One request must have gone out; otherwise the defaults would hold merely because nothing was
    // asked.
    ASSERT_EQ(cloud.Requests("GET", kLimitsPath).size(), 1u);
    EXPECT_EQ(m.DailyActivityLimit(), 5);
    EXPECT_EQ(m.UnitLimit(), 0);
    Complete(4);
    EXPECT_FALSE(m.IsUsageMet());
    Complete(1);
    EXPECT_TRUE(m.IsUsageMet());
}

// Tells apart what counts: the lesson and three plain completions make 4 regular activities, the
// three review calls go to their own counter, and the ride and razor calls reach neither. The
// usage is therefore still open after all of them, although seven activities were counted.
TEST_F(DailyUsageManagerTest, TheFifthRegularActivityMeetsTheDefaultAndOthersNeverCount) {
    DailyUsageManager& m = Started();
    ZestLib::TemplateValue ride, razor, lesson;
    ride.resource = "ZestRide";
    razor.resource = "RirorURaz";
    lesson.resource = "ListenAndTap";
    m.IncreaseFinishedActivityCount(&lesson);
    Complete(3);
    for (int i = 0; i < 3; ++i) {
        m.IncreaseFinishedActivityCount(&ride);
        m.IncreaseFinishedActivityCount(&razor);
        m.IncreaseFinshedReviewActivityCount();
    }
    w.Step();
    EXPECT_EQ(m.RegularModeActivitiesCompletedToday(), 4);
    EXPECT_EQ(m.ReviewModeActivitiesCompletedToday(), 3);
    EXPECT_FALSE(m.IsUsageMet());
    EXPECT_FALSE(m._isUsageMet);
    // Called without a template value, the method counts a regular activity. IsUsageMet() reflects
    // it at once, while the _isUsageMet field is checked only after the next step has refreshed
    // it.
    m.IncreaseFinishedActivityCount();
    EXPECT_TRUE(m.IsUsageMet());
    w.Step();
    EXPECT_TRUE(m._isUsageMet);
    EXPECT_EQ(m.CurrentDailyUsageOfActivityText(), " Activities played: 5");

    // Each count was persisted: the server ends with the record of five and three.
    const engine::Json server = ServerRecordWhen(5);
    EXPECT_EQ(server["ReviewModeActivitiesCompletedToday"], 3);
    EXPECT_EQ(server["TotalActivitiesCompletedToday"], 8);
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "<color=blue>->DailyUsage: </color>increase review activity count\n{"), 3);
    // Eight writes are five regular and three review counts. The six ride and razor calls must not
    // cause a write.
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "<color=blue>->DailyUsage: </color>persist\n{\"TimeSpentToday\""), 8);
}

// One row of the IsUsageMet table: the state to set up and the answer expected from it. The limits
// text is the raw reply of the service, and "{}" leaves the defaults in force.
struct MetCase {
    const char* name;
    bool demo;
    int completedUnits; // units 1.. done in the session's progress
    int enforce;        // the preference
    const char* limits;
    int completed; // regular activities today
    bool met;
};

// Builds the progress entries for all units up to the given one, so 0 gives none, 1 gives 6, 2
// gives 12 and 3 gives 13. The id lists differ by unit: kP3 occurs only in unit 1 and kQ2 only in
// unit 2, while unit 3 has kQ1 alone.
std::vector<ZestLib::StudentSessionActivity> UnitsDone(int units) {
    using namespace progress_fixture;
    std::vector<ZestLib::StudentSessionActivity> out;
    if (units >= 1)
        for (auto id : {kP1, kP2, kP3, kP4, kP5, kQ1}) out.push_back(Entry(id, 1));
    if (units >= 2)
        for (auto id : {kP1, kP2, kP4, kP5, kQ1, kQ2}) out.push_back(Entry(id, 2));
    if (units >= 3) out.push_back(Entry(kQ1, 3));
    return out;
}

class IsUsageMetTable : public UsageFixture, public ::testing::WithParamInterface<MetCase> {};

// Sets up a demo or a student session from the row, completes the activities and asks twice:
// through IsUsageMet() straight away, and through the _isUsageMet field after a step. Limits and
// preference are set before the manager is obtained, as nothing later in the test fetches the
// limits again.
TEST_P(IsUsageMetTable, InItsOrder) {
    const MetCase& k = GetParam();
    cloud.SetUsageLimit(kStudentID, k.limits);
    engine::Preferences::SetInt(DailyUsageManager::EnforceDailyUsageLimitsPref, k.enforce);
    DailyUsageManager* m = nullptr;
    if (k.demo) {
        // The demo course is the fixture course; the demo session's progress holds the units done.
        ZestLib::CourseManager::SetDemoCourseCode(std::string(progress_fixture::kCourseCode));
        ZestLib::CourseManager::SetDemoCourse(std::make_shared<ZestLib::Course>(
            ZestLib::ReadCourse(engine::Json::parse(progress_fixture::kCourseJson))));
        sessions->CreateDemoSession("Visitor", progress_fixture::kDemoCode);
        ASSERT_TRUE(ZestLib::StudentSessionManager::IsDemoSession());
        sessions->Session()->Progress = ZestLib::StudentSessionProgress{std::string(progress_fixture::kCourseCode), {}, {},
                                                                        UnitsDone(k.completedUnits)};
        m = &Manager();
    } else {
        m = &Started(UnitsDone(k.completedUnits));
    }
    Complete(k.completed);
    EXPECT_EQ(m->IsUsageMet(), k.met);
    w.Step();
    EXPECT_EQ(m->_isUsageMet, k.met);
}

// In a demo only unit one decides: six activities with it open do not meet the usage, and an
// enforcement preference of 0 does not lift it once the unit is done. For a student, preference 0
// wins even over 7 activities against the default 5. With a unit limit of 3, two finished units
// leave the student in unit three, still allowed; three finished units lead to unit four, which is
// met after a single activity although the daily limit is 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsUsageMetTable,
    ::testing::Values(MetCase{"DemoUnitOneOpen", true, 0, 1, "{}", 0, false},
                      MetCase{"DemoUnitOneDone", true, 1, 1, "{}", 0, true},
                      MetCase{"DemoIgnoresThePreference", true, 1, 0, "{}", 0, true},
                      MetCase{"DemoIgnoresTheCount", true, 0, 1, "{}", 6, false},
                      MetCase{"PreferenceOff", false, 0, 0, "{}", 7, false},
                      MetCase{"BelowTheLimit", false, 0, 1, R"({"DailyActivityLimit":3})", 2, false},
                      MetCase{"AtTheLimit", false, 0, 1, R"({"DailyActivityLimit":3})", 3, true},
                      MetCase{"UnitLimitThreeAtUnitThree", false, 2, 1, R"({"DailyActivityLimit":9,"UnitLimit":3})", 1, false},
                      MetCase{"UnitLimitThreeAtUnitFour", false, 3, 1, R"({"DailyActivityLimit":9,"UnitLimit":3})", 1, true},
                      MetCase{"NoUnitLimitAtUnitFour", false, 3, 1, R"({"DailyActivityLimit":9})", 1, false}),
    [](const ::testing::TestParamInfo<MetCase>& info) { return std::string(info.param.name); });

// The key works only while it is held: usage is open again one step after the release. In a build
// that is not a developer build both passes expect false, so the setting alone is not enough.
TEST_F(DailyUsageManagerTest, LeftShiftMeetsTheUsageOnlyWithTheDeveloperSetting) {
    for (bool setting : {false, true}) {
        SCOPED_TRACE(setting);
        auto all = engine::Settings::All();
        all[DailyUsageManager::kLeftShiftMeetsUsageSetting] = setting;
        engine::Settings::Use(all);
        // Each pass adds its own manager after the settings are in use and destroys it at the end,
        // so nothing carries over from the pass before.
        auto* holder = w.Create("Usage");
        auto* m = holder->AddComponent<DailyUsageManager>();
        w.Step();
        w.PressKey(engine::KeyCode::LeftShift);
        w.Step();
        EXPECT_EQ(m->IsUsageMet(), setting && engine::Platform::Facts().developerBuild);
        w.ReleaseKey(engine::KeyCode::LeftShift);
        w.Step();
        EXPECT_FALSE(m->IsUsageMet());
        w->Destroy(holder);
        w.Step();
    }
}

// One manager serves four students in turn. Both records of 30 April are replaced, but only the
// one with 5 activities had reached the default limit, so only it raises dailyUsageLockReleased;
// the one with 4 had locked nothing.
TEST_F(DailyUsageManagerTest, YesterdaysRecordIsReplacedOnFetchAndReleasesTheLockOnlyWhenItWasMet) {
    struct Case {
        int student;
        std::string stored;
        int regularAfter;
        int released;
    };
    // 10:00 local on 1 May; the record of 30 April 23:59 local is yesterday's.
    const Case cases[] = {
        {kStudentID, Record("2024-04-30T23:59:00.0000000+02:00", 5), 0, 1},
        {42, Record("2024-04-30T23:59:00.0000000+02:00", 4), 0, 0},
        {43, Record("2024-05-01T00:00:01.0000000+02:00", 5), 5, 0},
        {44, Record("2024-05-01T08:00:00Z", 2), 2, 0},
    };
    for (const auto& k : cases) cloud.SetArtifact(k.student, kArtifact, k.stored);
    int released = 0;
    DailyUsageManager& m = Manager();
    m.dailyUsageLockReleased.AddListener([&] { ++released; });
    for (const auto& k : cases) {
        SCOPED_TRACE(k.student);
        // Cleared before the log-in, so that a release is credited to the student whose record
        // caused it.
        released = 0;
        w.ClearLog();
        if (k.student == kStudentID)
            LogIn();
        else
            LogInAs(k.student);
        ASSERT_TRUE(RecordRead());
        w.Step();
        EXPECT_EQ(m.RegularModeActivitiesCompletedToday(), k.regularAfter);
        EXPECT_EQ(released, k.released);
        // A regularAfter of 0 occurs only in the rows whose record is replaced, so it also serves
        // as the mark that a reset is expected.
        EXPECT_EQ(w.CountLog(engine::LogType::Log, "</color>reset"), k.regularAfter == 0 ? 1 : 0);
        // A replaced record was persisted as today's.
        if (k.regularAfter == 0) {
            EXPECT_EQ(Cached()["UsageDate"], "2024-05-01T10:00:00.0000000+02:00");
        }
    }
}

// The date is compared when an activity is counted, not by a running check: three steps past
// midnight leave the count at 2, and the next completion starts a new record at 1 instead of
// making 3.
TEST_F(DailyUsageManagerTest, LocalMidnightTakesEffectAtTheNextCount) {
    struct Case {
        const char* zone;
        const char* started;   // the first count
        const char* sameDay;   // a second count, still that local day
        const char* nextDay;   // past local midnight
    };
    // In the second row, 24 hours added to the start of 31 March would put the next midnight at
    // 23:00 UTC. The count at 00:30 on 1 April is 22:30 UTC, so such a calculation would give 3
    // here instead of 1.
    const Case cases[] = {
        // Five hours west of UTC.
        {"UTC+05", "2024-05-01T23:00:00-05:00", "2024-05-01T23:59:59-05:00", "2024-05-02T00:00:01-05:00"},
        // 31 March has 23 hours in Central Europe: midnight after it is 22:00 UTC, not 23:00.
        {"CET-1CEST,M3.5.0,M10.5.0/3", "2024-03-31T00:30:00+01:00", "2024-03-31T23:30:00+02:00",
         "2024-04-01T00:30:00+02:00"},
    };
    DailyUsageManager& m = Manager();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.zone);
        testing_support::ScopedTimeZone zone(k.zone);
        now = Utc(k.started);
        // The manager still holds the previous case's record. Resetting after zone and clock are
        // set starts the new one on this case's day.
        m.ResetDailyUsage();
        Complete(1);
        now = Utc(k.sameDay);
        Complete(1);
        EXPECT_EQ(m.RegularModeActivitiesCompletedToday(), 2);
        now = Utc(k.nextDay);
        w.Steps(3);
        EXPECT_EQ(m.RegularModeActivitiesCompletedToday(), 2); // nothing changes until the next count
        Complete(1);
        EXPECT_EQ(m.RegularModeActivitiesCompletedToday(), 1);
        // The first 19 characters are the date and time up to the seconds, so the stored
        // seven-digit fraction goes in before the offset.
        EXPECT_EQ(Cached()["UsageDate"], std::string(k.nextDay).insert(19, ".0000000"));
    }
}

// Counts made before the record has been read are held and then added to it: 3 regular and 1
// review on the server become 4 and 2. Writing the held count early would have replaced the
// server's 3 with 1.
TEST_F(DailyUsageManagerTest, ACountWhileTheRecordIsReadEndsAsTheServersCountPlusOne) {
    cloud.SetArtifact(kStudentID, kArtifact, Record("2024-05-01T07:00:00Z", 3, 1));
    cloud.Fault("GET", "/artifact/*", FakeFault::Delay(1.0), 1);
    LogIn();
    DailyUsageManager& m = Manager();
    Complete(1);
    m.IncreaseFinshedReviewActivityCount();
    w.Steps(2);
    EXPECT_EQ(m.RegularModeActivitiesCompletedToday(), 1); // held, shown, not yet written
    EXPECT_EQ(w.CountLog(engine::LogType::Log, "</color>persist"), 0);
    ASSERT_TRUE(RecordRead());
    EXPECT_EQ(m.RegularModeActivitiesCompletedToday(), 4);
    EXPECT_EQ(m.ReviewModeActivitiesCompletedToday(), 2);
    const engine::Json server = ServerRecordWhen(4);
    EXPECT_EQ(server["ReviewModeActivitiesCompletedToday"], 2);
    // No write ever carried the held count alone.
    for (const auto& write : cloud.Writes(FakeWriteKind::Artifact))
        EXPECT_GE(write.Json()["RegularModeActivitiesCompletedToday"].get<int>(), 4) << write.body;
    // One more activity gives 5, which shows that the held count was added once and is not added
    // again with later counts.
    Complete(1);
    EXPECT_EQ(ServerRecordWhen(5)["RegularModeActivitiesCompletedToday"], 5);
}

// Whether the stored text cannot be read or the request fails, the activity counted during the
// read must survive as 1 in a new record, without an exception in the log.
TEST_F(DailyUsageManagerTest, AnUnreadableOrFailedRecordReadStartsANewRecordAndKeepsCounts) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<FakeFault> fault;
    };
    const Case cases[] = {
        {"not JSON", "{\"TimeSpentToday\":", {}},
        {"wrong kind", R"({"RegularModeActivitiesCompletedToday":"four"})", {}},
        {"not an object", "42", {}},
        {"HTTP 500", {}, FakeFault::HttpError(500, "down")},
    };
    DailyUsageManager& m = Manager();
    int student = 50;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A new student number for each case, from 51 on, keeps one case's cached record out of
        // the next.
        ++student;
        if (k.stored) cloud.SetArtifact(student, kArtifact, *k.stored);
        if (k.fault) cloud.Fault("GET", "/artifact/*", *k.fault, 1);
        w.ClearLog();
        LogInAs(student);
        Complete(1); // held until the read ends
        ASSERT_TRUE(w.StepUntil([&] { return w.CountLog(engine::LogType::Error) > 0; }));
        w.Steps(2);
        EXPECT_EQ(w.CountLog(engine::LogType::Exception), 0);
        EXPECT_EQ(m.RegularModeActivitiesCompletedToday(), 1);
        EXPECT_EQ(Cached()["RegularModeActivitiesCompletedToday"], 1);
        // Only a reply that arrived can be set aside; the HTTP 500 case has no text to keep.
        if (k.stored) { // the cached reply was kept aside before the new record replaced it
            const auto aside = ZestLib::ArtifactCache::FolderFor(student) /
                               (ZestLib::ArtifactCache::FileName(DailyUsageManager::ArtifactID(), false) + ".unreadable");
            EXPECT_EQ(engine::Files::ReadText(aside), *k.stored);
            EXPECT_EQ(w.CountLog(engine::LogType::Error, "it was set aside as " + aside.string()), 1);
        }
        ZestLib::ServiceManager::NetworkSuccess();
    }
}

TEST_F(DailyUsageManagerTest, TheServerGetsTheRecordWithItsKeysInOrderAndTheLocalDate) {
    now = Utc("2024-05-01T08:30:00.1234567Z");
    DailyUsageManager& m = Started();
    Complete(2);
    m.IncreaseFinshedReviewActivityCount();
    // Each count is written on its own, so the server may first hold a total of 1 or 2, or no
    // record at all. Waiting for 2 + 1 = 3 makes sure that the last write is the one examined.
    ASSERT_TRUE(w.StepUntil([&] {
        const auto t = cloud.Artifact(kStudentID, kArtifact);
        return t && engine::Json::parse(*t)["TotalActivitiesCompletedToday"] == 3;
    }));
    const engine::Json server = engine::Json::parse(*cloud.Artifact(kStudentID, kArtifact));
    std::vector<std::string> keys;
    for (const auto& item : server.items()) keys.push_back(item.key());
    // The expected order is not alphabetical, so this check relies on engine::Json keeping keys in
    // the order of the text.
    EXPECT_EQ(keys, (std::vector<std::string>{"TimeSpentToday", "UsageTimeSpentToday", "RegularModeActivitiesCompletedToday",
                                              "ReviewModeActivitiesCompletedToday", "UsageDate",
                                              "TotalActivitiesCompletedToday"}));
    EXPECT_EQ(server["UsageDate"], "2024-05-01T10:30:00.1234567+02:00");
    EXPECT_EQ(server["RegularModeActivitiesCompletedToday"], 2);
}

// Two clocks are compared: the usage time grows with each step even with nobody logged in, while
// the student's time needs a session and a started timer.
TEST_F(DailyUsageManagerTest, TheTimerCountsOnlyStudentTimeAndTheTextsShowIt) {
    DailyUsageManager& m = Manager();
    const float usageAtStart = m.UsageTimeSpentToday();
    m.StartTimer(); // nobody logged in
    w.Steps(2, 0.25);
    EXPECT_FALSE(m.IsTimerRuning());
    EXPECT_EQ(m.TimeSpentToday(), 0.0f);
    EXPECT_EQ(m.UsageTimeSpentToday(), usageAtStart + 0.5f);

    LogIn();
    ASSERT_TRUE(RecordRead());
    const float usageBefore = m.UsageTimeSpentToday();
    m.StartTimer();
    w.Steps(14900, 0.25); // 3725 s
    EXPECT_TRUE(m.IsTimerRuning());
    EXPECT_EQ(m.TimeSpentToday(), 3725.0f);
    EXPECT_EQ(m.TimeSpentInCurrentActivity(), 3725.0f);
    EXPECT_NEAR(m.UsageTimeSpentToday(), usageBefore + 3725.0f, 0.01f); // summed in float from a start that varies
    // 3725 s are 62 minutes and 5 seconds; the minutes run past 59 and are not turned into hours.
    EXPECT_EQ(m.CurrentDailyUsageOfTimeText(), " Time played: 62:05");
    // Stopping clears the time of the current activity but keeps the day's total.
    m.StopTimer();
    w.Steps(3, 0.25);
    EXPECT_EQ(m.TimeSpentToday(), 3725.0f);
    EXPECT_EQ(m.TimeSpentInCurrentActivity(), 0.0f);
    Complete(3);
    EXPECT_EQ(m.CurrentDailyUsageOfActivityText(), " Activities played: 3");
    m.ResetDailyUsage();
    EXPECT_EQ(m.CurrentDailyUsageOfTimeText(), " Time played: 00:00");
}

TEST_F(DailyUsageManagerTest, TheEnforcementSettingIsStoredAtOnce) {
    DailyUsageManager& m = Manager();
    EXPECT_TRUE(m.IsSettingEnabled());
    m.SetIsSettingEnabled(false);
    engine::Preferences::Reload(); // what the file holds
    // The fallback passed is the opposite of the expected value, here and below, so a key missing
    // from the file fails the test.
    EXPECT_EQ(engine::Preferences::GetInt(DailyUsageManager::EnforceDailyUsageLimitsPref, 1), 0);
    m.SetIsSettingEnabled(true);
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt(DailyUsageManager::EnforceDailyUsageLimitsPref, 0), 1);
}

} // namespace
