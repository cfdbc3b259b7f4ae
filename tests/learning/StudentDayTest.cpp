// A student's session from login to a restart and back, against the fake cloud service over loopback.
#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/encounters/EncounterResults.h"
#include "learning/progress/ApplicationContextManager.h"
#include "learning/progress/ProgressManager.h"
#include "learning/progress/StartedActivityManager.h"
#include "learning/progress/StudentActivitySequenceManager.h"
#include "learning/service/ArtifactManager.h"
#include "learning/service/ArtifactValue.h"
#include "learning/service/CommunicationWriter.h"
#include "learning/service/LocalData.h"
#include "learning/service/LocalDataCommand.h"
#include "learning/service/ServiceManager.h"
#include "learning/service/ServiceUtility.h"
#include "learning/session/OfflineStudentLoginManager.h"
#include "learning/session/StudentSessionManager.h"

#include "support/ScopedState.h"
#include "support/FakeCloud.h"
#include "support/TestWorld.h"
#include "support/WideCourse.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ZestLib;
using testing_support::FakeCloud;
using testing_support::FakeWriteKind;
using testing_support::TestWorld;

namespace {

// The wide test course K9-MWP, unit 1: "Let's Begin" (VideoLesson, SightWordCatch | Counting), "Reading
// Time" (ReadAlongBook, Memory | DoItDudiv), "Unit Review" (UnitTest); unit 2 has the same activities.
constexpr const char* kVideoLesson = "60666ec4-e062-5da5-bc95-e3ba42c74f93";
constexpr const char* kSightWordCatch = "0ff749a1-a943-540f-89ba-be1a2ef53fd0";
constexpr const char* kCounting = "c1184fb7-fb8d-551b-a66a-b2c885733785";
constexpr const char* kReadAlongBook = "9a6d5350-35fb-564d-9c18-415764c67b06";
constexpr const char* kMemory = "c62cdee5-e85a-5b25-8702-a10a20645985";
constexpr const char* kDoItDudiv = "a02f0dc4-f1d6-58e4-8266-4fb1e0b27bf7";
constexpr const char* kUnitTest = "debd88fe-7157-4a1b-9e4e-5089181a7711";
constexpr const char* kUnitTestEncounter1 = "bc2137c4-6aaf-5750-bc96-e08b6900b59c";
constexpr const char* kUnitTestEncounter2 = "cbe596fc-7b4f-5f53-bfce-e4a1cfa75c5e";
constexpr const char* kMemoryEncounter = "a77c1f0e-2b4d-4e8a-9c61-3f5d7e9b1a20";
constexpr const char* kDoItEncounter = "b88d2a1f-3c5e-4f9b-8d72-4a6e8f0c2b31";

constexpr int kStudentID = 41;
constexpr const char* kPassCode = "pc-7731-ada";
const Guid kHoney = *Guid::Parse("5b1c0e9a-3f7d-4c3e-9a51-0d6f2b8e4a10");
const Guid kCars = *Guid::Parse("6c2d1f0b-4a8e-4d4f-8b62-1e7a3c9f5b21");

Guid G(const char* text) { return *Guid::Parse(text); }

/// "Memory@1" for each entry of a sequence, by the sample course's interaction codes.
std::vector<std::string> Names(const std::shared_ptr<const ActivitySequence>& sequence) {
    std::vector<std::string> out;
    if (sequence)
        for (const ActivityUnit& au : *sequence) out.push_back(au.Activity->InteractionCode.value_or("") + "@" + std::to_string(au.UnitNumber));
    return out;
}

/// "METHOD /relative/path" of every request but reads, in arrival order; the query is left out.
std::vector<std::string> WritesSeen(const FakeCloud& cloud) {
    std::vector<std::string> out;
    for (const auto& r : cloud.Journal())
        if (r.method != "GET") out.push_back(r.method + " " + r.path.substr(std::string("/uslive").size()));
    return out;
}

class StudentDay : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<TestWorld>();
        cloud.PointAppAtMe();
        StartApp();
    }
    void TearDown() override { world.reset(); }

    /// What a process start does before the first scene: static state as new, the courses loaded; then
    /// the managers the first scene makes.
    void StartApp() {
        engine::Folders::SetContent(testing_support::SampleContent());
        nlohmann::json settings = engine::Settings::All();
        if (!settings.is_object()) settings = nlohmann::json::object();
        settings["course"]["demoCourseName"] = "demo"; // the sample K9-MWP-DEMO
        engine::Settings::Use(std::move(settings));
        ServiceManager::ReloadConfiguration();
        testing_support::UseWideCourses();
        StudentSessionManager::Instance();
        StudentActivitySequenceManager::Instance();
        Internal::CommunicationWriter::Instance();
        ArtifactManager::Instance();
        world->Create("Login")->AddComponent<OfflineStudentLoginManager>();
        host = world->Create("Host")->AddComponent<engine::Behaviour>();
    }

    /// The app ends (its log kept) and starts again on the same data folder.
    void Restart() {
        for (auto& e : world->Log()) earlierLog.push_back(e);
        const std::filesystem::path folder = world->ReleaseFolder();
        auto settings = engine::Settings::Capture(); // the build's settings outlive the process
        world.reset();
        world = std::make_unique<TestWorld>(folder);
        engine::Settings::Restore(std::move(settings));
        StartApp();
    }

    /// Steps frames of dt seconds of game clock until done() holds or 20 real seconds passed.
    bool Drive(const std::function<bool()>& done, double dt = 0.25) { return world->StepUntil(done, 20, dt); }

    /// The login screen's work: the pass code to the server, the session cached for offline logins, then current.
    void LogInOnline() {
        std::optional<std::string> reply, error;
        engine::WebRequest login = Internal::ServiceUtility::CreateJsonPostRequest(
            StudentSessionManager::GetStudentSessionURL(),
            engine::Json{{"StudentID", kStudentID}, {"CourseCode", "K9-MWP"}, {"StudentPassCode", kPassCode}}.dump(), "POST", true);
        login.Send();
        ASSERT_TRUE(Drive([&] { return login.IsDone(); }, TestWorld::kFrame));
        Internal::ServiceUtility::CheckError(
            login, [&](const std::string& t) { reply = t; }, [&](const std::string& e) { error = e; }, {}, true);
        ASSERT_TRUE(reply) << error.value_or("");
        auto session = OfflineStudentLoginManager::DeserializeAndCache(*reply, kPassCode);
        ASSERT_TRUE(session);
        StudentSessionManager::Instance()->SetFromSession(session);
    }

    /// Lets this many seconds of game clock pass, in frames of the longest step the clock takes.
    void PassGameTime(double seconds) {
        const double until = engine::Time::TimeSinceStart() + seconds;
        while (engine::Time::TimeSinceStart() < until) world->Step(1.0 / 3.0);
    }

    static StudentActivitySequenceManager& Sequence() { return *StudentActivitySequenceManager::Instance(); }
    static StartedActivityManager& Activities() { return *StartedActivityManager::Instance(); }
    static Internal::CommunicationWriter& Writer() { return *Internal::CommunicationWriter::Instance(); }
    static std::shared_ptr<StudentSession> Session() { return StudentSessionManager::Instance()->Session(); }
    static bool Done(const char* activity, int unit) {
        return CourseExtensions::InAndCompleteOrSkipped(Session()->Progress->Activities, G(activity), unit);
    }
    bool WriterIdle() { return Writer().Queue().IsEmpty() && !Writer().IsWorkerRunning(); }

    /// Plays the head of the sequence as the road hub and the activity scene do: choose, start, answer
    /// its encounters, complete. Returns the start record's ID.
    Guid PlayHead(const char* expectedActivity, const std::vector<std::pair<const char*, float>>& answers,
                  const std::function<void()>& duringActivity = {}) {
        const ActivityUnit head = Sequence().CurrentActivitySequence()->front();
        EXPECT_EQ(head.Activity->ID.ToGuid(), G(expectedActivity));
        ApplicationContextManager& choice = *ApplicationContextManager::Instance();
        choice.SetActivityID(head.Activity->ID.ToGuid());
        choice.SetUnitNumber(head.UnitNumber);
        Activities().StartActivityFromApplicationContext();
        const auto context = Activities().CurrentContext();
        EXPECT_TRUE(context);
        if (!context) return {};
        const Guid started = context->StartedActivity().ID;
        EXPECT_EQ(context->StartedActivity().Context, StartedActivityContext::Sequence);
        expected.push_back("POST /started-activity");
        for (const auto& [encounter, result] : answers) {
            ProgressManager::Log(G(encounter), result);
            expected.push_back("POST /started-activity/" + started.ToString() + "/progress");
        }
        if (duringActivity) duringActivity();
        Activities().ActivityCompleted();
        expected.push_back("POST /started-activity/" + started.ToString() + "/completed");
        return started;
    }
    void SetHoney(ArtifactValue<int>& honey, int value) {
        honey.SetValue(value);
        expected.push_back("POST /artifact/" + kHoney.ToString());
    }

    /// A read of an artifact by the manager: the text, or the error with "error: " before it.
    std::optional<std::string> ReadArtifact(const Guid& id) {
        auto outcome = std::make_shared<std::optional<std::string>>();
        ArtifactManager::Instance()->Get(
            id, [outcome](const std::string& t) { *outcome = t; }, [outcome](const std::string& e) { *outcome = "error: " + e; });
        EXPECT_TRUE(Drive([&] { return outcome->has_value(); }, TestWorld::kFrame));
        return *outcome;
    }

    /// The log of every run so far holds no secret of the fake, and no exception.
    void ExpectNoSecretInLog() {
        std::vector<engine::LogEntry> log = earlierLog;
        for (auto& e : world->Log()) log.push_back(e);
        EXPECT_GT(log.size(), 20u);
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const engine::LogEntry& e) { return e.type == engine::LogType::Exception; }), 0);
        const auto secrets = cloud.Secrets();
        ASSERT_FALSE(secrets.empty());
        for (const auto& line : log)
            for (const auto& secret : secrets) EXPECT_EQ(line.message.find(secret), std::string::npos) << "in: " << line.message;
    }

    FakeCloud cloud; // outlives every world, so no request is left without a server
    std::unique_ptr<TestWorld> world;
    engine::Behaviour* host = nullptr;
    std::vector<engine::LogEntry> earlierLog;
    /// The writes the app queued, as WritesSeen shows them, in the order it queued them.
    std::vector<std::string> expected;
};

TEST_F(StudentDay, LoginToRestartOfflineThenEveryQueuedWriteArrivesOnceInOrder) {
    // ---- Login: the server knows the student's progress in unit 1 up to ReadAlongBook, VideoLesson left out.
    cloud.AddStudent({kStudentID, "Ada", kPassCode, "K9-MWP"});
    for (const char* done : {kSightWordCatch, kCounting, kReadAlongBook}) cloud.AddCompletedActivity(kStudentID, done, 1);
    cloud.SetArtifact(kStudentID, kHoney.ToString(), "2");
    expected.push_back("POST /student-session");
    ASSERT_NO_FATAL_FAILURE(LogInOnline());
    ASSERT_TRUE(Session());
    EXPECT_EQ(Session()->StudentID, kStudentID);
    const std::string token = cloud.StudentToken(kStudentID);
    ASSERT_FALSE(token.empty());
    // The skip pass marks the passed-by VideoLesson, and the sequence is the rest of Reading Time's first.
    EXPECT_TRUE(Done(kVideoLesson, 1));
    EXPECT_FALSE(Done(kMemory, 1));
    EXPECT_EQ(Names(Sequence().CurrentActivitySequence()), std::vector<std::string>{"Memory@1"});

    ArtifactValue<int> honey(kHoney);
    ASSERT_TRUE(Drive([&] { return honey.IsDataReceieved(); }, TestWorld::kFrame));
    EXPECT_EQ(honey.Value(), 2);
    // The database lists the unit test, so its results are also kept on the device.
    ASSERT_TRUE(LocalData::Instance()->Exists("select 1 from TrackedActivity where ActivityID = :ActivityID", {{"ActivityID", G(kUnitTest)}}));

    // ---- Online: Memory is played, answered, and earns honey; the next sequence is DoItDudiv.
    const Guid memoryStart = PlayHead(kMemory, {{kMemoryEncounter, 1.0f}}, [&] { SetHoney(honey, 3); });
    EXPECT_EQ(Names(Sequence().CurrentActivitySequence()), std::vector<std::string>{"DoItDudiv@1"});
    ASSERT_TRUE(Drive([&] { return WriterIdle() && cloud.Writes(FakeWriteKind::CompletedActivity).size() == 1; }));
    EXPECT_EQ(WritesSeen(cloud), expected);
    EXPECT_EQ(cloud.Artifact(kStudentID, kHoney.ToString()), "3");
    const auto artifactWrite = cloud.Writes(FakeWriteKind::Artifact).at(0);
    EXPECT_NE(artifactWrite.query.find("startedActivity=%22" + memoryStart.ToString() + "%22"), std::string::npos) << artifactWrite.query;
    EXPECT_FALSE(ServiceManager::IsOffline());

    // ---- The server goes away. Writes queue; a cached record still reads; an uncached one fails and
    // marks the service offline, and the mark holds: reads fail at once without a request.
    cloud.SetRefusing(true);
    const std::size_t journalWhenDown = cloud.Journal().size();
    PlayHead(kDoItDudiv, {{kDoItEncounter, 0.0f}}, [&] { SetHoney(honey, 4); });
    EXPECT_EQ(Names(Sequence().CurrentActivitySequence()), std::vector<std::string>{"UnitTest@1"});
    PlayHead(kUnitTest, {{kUnitTestEncounter1, 1.0f}, {kUnitTestEncounter2, 0.0f}});
    EXPECT_TRUE(Done(kUnitTest, 1));
    EXPECT_EQ(Names(Sequence().CurrentActivitySequence()), (std::vector<std::string>{"VideoLesson@2", "SightWordCatch@2"}));
    world->Steps(20, 0.25);
    EXPECT_GE(Writer().Queue().Count(), 1);
    EXPECT_EQ(ReadArtifact(kHoney), "4");
    EXPECT_FALSE(ServiceManager::IsOffline());
    EXPECT_EQ(ReadArtifact(kCars).value_or("").rfind("error: ", 0), 0u);
    EXPECT_TRUE(ServiceManager::IsOffline());
    PassGameTime(1000); // of the 1800 s the mark lasts
    EXPECT_TRUE(ServiceManager::IsOffline());
    EXPECT_EQ(ReadArtifact(kCars).value_or("").rfind("error: Offline since ", 0), 0u);
    EXPECT_EQ(cloud.Journal().size(), journalWhenDown); // refused connections reach no handler

    // ---- The app restarts on the same data folder, the server still away. The session, its progress
    // (the offline completions included) and the queued writes come back; honey reads from the cache.
    Restart();
    ASSERT_TRUE(Session());
    EXPECT_EQ(Session()->StudentID, kStudentID);
    EXPECT_EQ(Session()->Token, token);
    EXPECT_TRUE(Done(kDoItDudiv, 1));
    EXPECT_TRUE(Done(kUnitTest, 1));
    EXPECT_EQ(Names(Sequence().CurrentActivitySequence()), (std::vector<std::string>{"VideoLesson@2", "SightWordCatch@2"}));
    EXPECT_GE(Writer().Queue().Count(), 1);
    const auto kept = LocalData::Instance()->WithReader(
        "select EncounterID, Result from Progress where StudentID = :StudentID and ActivityID = :ActivityID and UnitNumber = 1 "
        "order by EncounterID",
        [](SqlReader& r) {
            std::vector<std::pair<std::string, double>> rows;
            while (r.Read()) rows.emplace_back(r.GetString(0), r.GetDouble(1));
            return rows;
        },
        {{"StudentID", kStudentID}, {"ActivityID", G(kUnitTest)}});
    EXPECT_EQ(kept, (std::vector<std::pair<std::string, double>>{{kUnitTestEncounter1, 1.0}, {kUnitTestEncounter2, 0.0}}));
    ArtifactValue<int> honeyAgain(kHoney);
    ASSERT_TRUE(Drive([&] { return honeyAgain.IsDataReceieved(); }, TestWorld::kFrame));
    EXPECT_EQ(honeyAgain.Value(), 4);
    EXPECT_EQ(ReadArtifact(kCars).value_or("").rfind("error: ", 0), 0u);
    EXPECT_TRUE(ServiceManager::IsOffline());
    // Work goes on offline after the restart; its writes queue behind the earlier ones.
    PlayHead(kVideoLesson, {}, [&] { SetHoney(honeyAgain, 5); });
    EXPECT_EQ(Names(Sequence().CurrentActivitySequence()), std::vector<std::string>{"SightWordCatch@2"});
    world->Steps(20, 0.25);
    EXPECT_EQ(cloud.Journal().size(), journalWhenDown);

    // ---- The server comes back: every queued write arrives once, in the order queued, with the token.
    cloud.SetRefusing(false);
    ASSERT_TRUE(Drive([&] { return WriterIdle(); }));
    world->Steps(20, 0.25);
    EXPECT_EQ(WritesSeen(cloud), expected);
    for (const auto& r : cloud.Journal()) {
        if (r.method == "GET" || r.path == "/uslive/student-session") continue;
        EXPECT_EQ(r.Header("Authorization"), "Bearer " + token) << r.path;
    }
    std::vector<std::string> honeyBodies;
    for (const auto& write : cloud.Writes(FakeWriteKind::Artifact)) honeyBodies.push_back(write.body);
    EXPECT_EQ(honeyBodies, (std::vector<std::string>{"3", "4", "5"}));
    for (const auto& dead : engine::Files::List(engine::Folders::PersistentData() / Internal::CommunicationWriter::DeadMessageFolderName))
        EXPECT_NE(dead.path.extension(), ".json") << dead.name;

    // The server's records now hold the offline work: the unit test's answers and every completion.
    {
        std::optional<std::vector<CompleteEncounter>> results;
        std::optional<std::string> error;
        host->StartRoutine(EncounterResults::InternalGetCompleteEncountersByActivityUnit(
            G(kUnitTest), 1, std::nullopt, [&](const std::string& e) { error = e; },
            [&](const std::vector<CompleteEncounter>& list) { results = list; }));
        ASSERT_TRUE(Drive([&] { return results || error; }, TestWorld::kFrame));
        ASSERT_TRUE(results) << *error;
        ASSERT_EQ(results->size(), 2u);
        EXPECT_EQ((*results)[0].EncounterID, G(kUnitTestEncounter1));
        EXPECT_EQ((*results)[0].Result, 1.0f);
        EXPECT_EQ((*results)[1].EncounterID, G(kUnitTestEncounter2));
        EXPECT_EQ((*results)[1].Result, 0.0f);
    }
    auto serverProgress = ParseStudentSession(cloud.LoginStudent(kStudentID), "server progress");
    ASSERT_TRUE(serverProgress && serverProgress->Progress);
    for (const auto& [activity, unit] : std::vector<std::pair<const char*, int>>{{kMemory, 1}, {kDoItDudiv, 1}, {kUnitTest, 1}, {kVideoLesson, 2}})
        EXPECT_TRUE(CourseExtensions::InAndCompleteOrSkipped(serverProgress->Progress->Activities, G(activity), unit)) << activity << "@" << unit;

    // The offline mark ends with its time.
    PassGameTime(1800);
    EXPECT_EQ(ReadArtifact(kCars), "");
    EXPECT_FALSE(ServiceManager::IsOffline());

    // ---- No token, password or pass code reached the log of either run.
    ExpectNoSecretInLog();
}

TEST_F(StudentDay, WorkDoneOfflineOutlivesAReLoginAndARestartWithTheServerBack) {
    cloud.AddStudent({kStudentID, "Ada", kPassCode, "K9-MWP"});
    cloud.SetArtifact(kStudentID, kHoney.ToString(), "2");
    ASSERT_NO_FATAL_FAILURE(LogInOnline());
    {
        ArtifactValue<int> honey(kHoney);
        ASSERT_TRUE(Drive([&] { return honey.IsDataReceieved(); }, TestWorld::kFrame));
        EXPECT_EQ(honey.Value(), 2);

        // Offline, honey is earned; the student leaves and logs in again without the server.
        cloud.SetRefusing(true);
        honey.SetValue(3);
        StudentSessionManager::Instance()->ResetSession();
        ASSERT_TRUE(OfflineStudentLoginManager::TryLoginFromCache(kStudentID, kPassCode));
        ASSERT_TRUE(Drive([&] { return honey.IsDataReceieved(); }, TestWorld::kFrame));
        EXPECT_EQ(honey.Value(), 3); // the copy cached before the login change, not the default
    }

    // The next start finds the server back; its first scene reads honey while the write is still queued.
    cloud.SetRefusing(false);
    Restart();
    ArtifactValue<int> honey(kHoney);
    ASSERT_TRUE(Drive([&] { return honey.IsDataReceieved(); }, TestWorld::kFrame));
    EXPECT_EQ(honey.Value(), 3);
    ASSERT_TRUE(Drive([&] { return WriterIdle(); }));
    honey.SetValue(honey.Value() + 1);
    ASSERT_TRUE(Drive([&] { return WriterIdle() && cloud.Writes(FakeWriteKind::Artifact).size() == 2; }));
    EXPECT_EQ(cloud.Artifact(kStudentID, kHoney.ToString()), "4");
    ExpectNoSecretInLog();
}

} // namespace
