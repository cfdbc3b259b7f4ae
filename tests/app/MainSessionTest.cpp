// The whole session in "Main" played headless as a child plays it: login, the road, each building's
// activity, the end-of-session building and the logout, against the fake cloud or in a demo session.
#include "app/ScriptedInput.h"

#include "hub/car/CarControl.h"
#include "hub/road/Building.h"
#include "hub/road/RoadMenuLogic.h"
#include "hub/session/ActivityLauncher.h"
#include "hub/session/SessionHost.h"
#include "hub/usage/DailyUsageManager.h"
#include "scripting/conditions/Task.h"

#include "learning/course/CourseManager.h"
#include "foundation/config/PhysicsSettingsStartUp.h"
#include "foundation/config/RuntimeInitializers.h"
#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSessionManager.h"

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/core/TraceListeners.h"
#include "engine/core/World.h"
#include "engine/storage/Folders.h"
#include "engine/transform/Transform.h"

#include "ScreenDriver.h"

#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using testing_support::FakeWriteKind;

namespace {

class MainSession : public ::testing::Test {
protected:
    std::unique_ptr<testing_support::TestWorld> world = std::make_unique<testing_support::TestWorld>();
    testing_support::FakeCloud cloud;
    std::vector<std::string> trace;
    int listener = 0;

    void SetUp() override {
        listener = engine::trace::AddListener([this](std::string_view line) { trace.emplace_back(line); });
        cloud.PointAppAtMe();
        StartApp();
    }
    void TearDown() override { engine::trace::RemoveListener(listener); }
    void StartApp() {
        // As the app's start does before "Main".
        engine::Screen::SetSize(1280, 720);
        ZestLib::PhysicsSettingsStartUp::Load();
        ZestLib::ServiceManager::ReloadConfiguration();
        ZestLib::CourseManager::Initialize("K9-MWP");
        // The start-up hooks, among them the one that lets a demo session play the demo course.
        ZestLib::RuntimeInitializers::Run(ZestLib::InitializePhase::BeforeSceneLoad);
        ASSERT_TRUE((*world)->LoadScene("Main"));
        world->Steps(3);
    }
    bool Traced(const std::string& text, std::size_t from = 0) const {
        for (std::size_t i = from; i < trace.size(); ++i)
            if (trace[i].find(text) != std::string::npos) return true;
        return false;
    }
    /// A class-code login through the screens, with the pass code 1, 2, 3.
    void LogInClass(const std::string& code, const std::string& name) {
        ScreenDriver login{*world, "Login Screens"};
        login.Tap("ChooseType/Class code");
        login.Type("ClassCode/Code", code);
        login.Tap("ClassCode/Go");
        PickStudent(name);
    }
    void PickStudent(const std::string& name) {
        ScreenDriver login{*world, "Login Screens"};
        engine::SceneObject* button = nullptr;
        ASSERT_TRUE(world->StepUntil([&] {
            return (button = app::ScriptedInput::FindObject((*world).world(), "Login Screens/Students/Names/*", engine::Json{{"Name", name}})) != nullptr;
        })) << name;
        world->Steps(2);
        ASSERT_TRUE(world->Tap(button));
        ASSERT_TRUE(world->StepUntil([&] { return login.Shows("PassCode"); }));
        login.Tap("PassCode/Animals/Animals 1");
        login.Tap("PassCode/Colours/Colours 2");
        login.Tap("PassCode/Fruit/Fruit 3");
        login.Tap("PassCode/Enter");
        ASSERT_TRUE(world->StepUntil([&] { return Road() && Road()->CurrentCar(); }, 20)) << Joined();
    }
    /// The road shown by the session; null when none is.
    InfiniteMap::RoadMenuLogic* Road() const {
        auto* host = (*world)->FindObjectOfType<ZestLib::SessionHost>();
        return host ? host->Road() : nullptr;
    }
    /// The lines in that order among the trace; the first missing one otherwise.
    std::string Order(std::initializer_list<const char*> lines) const {
        std::size_t at = 0;
        for (const char* line : lines) {
            while (at < trace.size() && trace[at].find(line) == std::string::npos) ++at;
            if (at == trace.size()) return line;
            ++at;
        }
        return {};
    }
    std::string Joined() const {
        std::string out;
        for (const auto& l : trace) out += l + "\n";
        return out;
    }
    /// Taps the building the car stands at, where the child would.
    void TapBuilding() {
        auto* building = Road() ? Road()->CurrentBuilding() : nullptr;
        ASSERT_NE(building, nullptr);
        engine::SceneObject* front = building->Owner()->Find("Front");
        ASSERT_NE(front, nullptr);
        world->PressPointer(app::ScriptedInput::PressPoint(*front));
        world->Step();
        world->ReleasePointer();
        world->Steps(2);
    }
    /// Waits for the activity the tapped building launched and completes its task "Finished" as its last
    /// state would: these tests are about the session around the activities, which their own play tests
    /// and the headless demo play by pointer. Returns the "<code> <unit>" the launch traced.
    std::string FinishActivity() {
        auto* launcher = (*world)->FindObjectOfType<ZestLib::ActivityLauncher>();
        if (!launcher || !world->StepUntil([&] { return launcher->IsActivityRunning(); }, 20)) {
            ADD_FAILURE() << "no activity started\n" << Joined();
            return {};
        }
        const std::string played = launcher->RunningInteractionCode() + " " + std::to_string(launcher->RunningUnitNumber());
        ::Task* finished = nullptr;
        for (auto* task : launcher->RunningActivity()->GetComponentsInChildren<::Task>(true))
            if (task->key == "Finished" || task->Owner()->Name() == "Finished") finished = task;
        if (!finished) {
            ADD_FAILURE() << played << " has no task \"Finished\"";
            return played;
        }
        world->Steps(2);
        finished->SetIsComplete();
        EXPECT_TRUE(world->StepUntil([&] { return Traced("activity completed: " + played); }, 20)) << Joined();
        return played;
    }
    /// Holds the pointer ahead of the car until the car stands at a building; its name.
    std::string DriveToBuilding() {
        const std::size_t from = trace.size();
        world->PressPointer({engine::Screen::Width() * 0.9f, engine::Screen::Height() * 0.5f});
        const bool arrived = world->StepUntil([&] { return Traced("building: ", from); }, 60);
        world->ReleasePointer();
        world->Step();
        if (!arrived) {
            auto* road = Road();
            auto* car = road ? road->CurrentCar() : nullptr;
            ADD_FAILURE() << "no building: elapsed " << (road ? road->elapsedTime : -1) << " of " << (road ? road->TargetTime() : -1)
                          << ", car " << (car ? car->currentSpeed : -1) << " at " << (car ? car->Owner()->GetTransform()->Position().x : 0)
                          << " waiting " << (road && road->IsWaitingForCar()) << " building " << (road && road->CurrentBuilding())
                          << " obstacles hit " << world->CountLog(engine::LogType::Log, "Triggered") << "\n" << Joined();
            return {};
        }
        const auto* building = Road()->CurrentBuilding();
        return building ? building->BuildingName() : std::string();
    }
};

TEST_F(MainSession, TheDemoSessionPlaysUnitOneThenEndsAndLogsOutWithNothingSent) {
    std::string why;
    auto script = app::ScriptedInput::Load(engine::Folders::Content() / "Demo" / "DemoLogin.json", world->world(), world->input(), why);
    ASSERT_NE(script, nullptr) << why;
    for (int i = 0; i < 3000 && !script->Done(); ++i) {
        script->BeforeFrame();
        world->Step();
    }
    ASSERT_TRUE(script->Done() && !script->Failed()) << script->Failure();
    ASSERT_TRUE(world->StepUntil([&] { return Road() && Road()->CurrentCar() != nullptr; }));

    std::vector<std::string> played;
    std::string building = DriveToBuilding();
    for (int i = 0; i < 8 && !building.empty() && !building.starts_with("EndOfSession_"); ++i) {
        TapBuilding();
        played.push_back(FinishActivity());
        building = DriveToBuilding();
    }
    EXPECT_EQ(played, (std::vector<std::string>{"LearnAndIdentify 1", "VideoLesson 1", "ColorABookPage 1", "LetterTracing 1", "ReadAlongBook 1"}));
    EXPECT_TRUE(building.starts_with("EndOfSession_")) << building;
    TapBuilding();
    ASSERT_TRUE(world->StepUntil([&] { return Traced("logout"); }, 30));
    world->Steps(5);
    EXPECT_EQ(ZestLib::StudentSessionManager::Instance()->Session(), nullptr);
    EXPECT_TRUE((*world)->FindObject("Login Screens")->ActiveSelf());
    EXPECT_TRUE((*world)->FindObject("Login Screens")->Find("ClassCode")->ActiveSelf()) << "the class code is kept for the next child";
    EXPECT_EQ(Order({"login: ", "activity started: LearnAndIdentify 1", "activity completed: LearnAndIdentify 1",
                     "activity completed: ReadAlongBook 1", "building: EndOfSession_", "end of session", "logout"}),
              "") << Joined();
    for (const auto& r : cloud.Journal()) EXPECT_EQ(r.method, "GET") << r.method << " " << r.path;
}

TEST_F(MainSession, AStudentsDayEndsAtItsLimitOfTwoWithItsWritesAndUnlocks) {
    constexpr int kMia = 52;
    constexpr const char* kVideoLesson = "60666ec4-e062-5da5-bc95-e3ba42c74f93";
    constexpr const char* kColorABookPage = "9cbaec15-5acf-5841-85b0-594b58f12203";
    cloud.AddStudent({kMia, "Mia", "123"});
    cloud.AddClass({9, "room9", "Room 9", "K9-MWP", "Ms K", {kMia}});
    cloud.SetUsageLimit(kMia, R"({"DailyActivityLimit":2})");
    LogInClass("room9", "Mia");

    EXPECT_EQ(DriveToBuilding(), "Thumb_U1_HelloSong");
    TapBuilding();
    EXPECT_EQ(FinishActivity(), "VideoLesson 1");
    DriveToBuilding();
    TapBuilding();
    EXPECT_EQ(FinishActivity(), "ColorABookPage 1");
    const std::string end = DriveToBuilding();
    EXPECT_TRUE(end.starts_with("EndOfSession_")) << end;
    TapBuilding();
    ASSERT_TRUE(world->StepUntil([&] { return Traced("logout"); }, 30));
    EXPECT_EQ(Order({"login: 52 (class)", "activity started: VideoLesson 1", "activity completed: VideoLesson 1",
                     "activity started: ColorABookPage 1", "activity completed: ColorABookPage 1", "usage met",
                     "building: EndOfSession_", "end of session", "logout"}),
              "") << Joined();

    // The writes reached the service in order, with the activities and units played.
    ASSERT_TRUE(world->StepUntil([&] { return cloud.Writes(FakeWriteKind::CompletedActivity).size() == 2; }));
    const auto started = cloud.Writes(FakeWriteKind::StartedActivity);
    const auto completed = cloud.Writes(FakeWriteKind::CompletedActivity);
    ASSERT_EQ(started.size(), 2u);
    const char* ids[] = {kVideoLesson, kColorABookPage};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(started[i].Json()["ActivityID"], ids[i]);
        EXPECT_EQ(started[i].Json()["UnitNumber"], 1);
        EXPECT_EQ(completed[i].path, "/started-activity/" + started[i].Json()["ID"].get<std::string>() + "/completed");
    }
    ASSERT_TRUE(world->StepUntil([&] {
        const auto usage = cloud.Artifact(kMia, std::string(ZestLib::DailyUsageManager::kDailyUsageArtifact));
        return usage && engine::Json::parse(*usage)["RegularModeActivitiesCompletedToday"] == 2;
    }));
    // Unit 1's video lesson is a reward marker.
    for (const char* item : {"W1", "P1", "T1", "C1"})
        EXPECT_EQ(world->CountLog(engine::LogType::Log, std::string(item) + "was  unlocked"), 1) << item;

    // Back again the same day: the day's lessons are over, so the road leads straight to the end.
    const std::size_t second = trace.size();
    ScreenDriver login{*world, "Login Screens"};
    world->Steps(5);
    ASSERT_TRUE(login.Shows("ClassCode"));
    login.Tap("ClassCode/Go");
    PickStudent("Mia");
    const std::string again = DriveToBuilding();
    EXPECT_TRUE(again.starts_with("EndOfSession_")) << again;
    for (std::size_t i = second; i < trace.size(); ++i) EXPECT_EQ(trace[i].find("activity started"), std::string::npos) << trace[i];
    EXPECT_EQ(cloud.Writes(FakeWriteKind::StartedActivity).size(), 2u);
}

// The app closed after one activity while the service was down: started again on the same data folder,
// the student's road starts at the exit of the building just played, the next building is the next
// lesson, and the writes kept on the device reach the service.
TEST_F(MainSession, ARestartAfterOneActivityResumesAtThatBuildingsExitAndTheQueueDelivers) {
    constexpr int kMia = 52;
    cloud.AddStudent({kMia, "Mia", "123"});
    cloud.AddClass({9, "room9", "Room 9", "K9-MWP", "Ms K", {kMia}});
    cloud.SetUsageLimit(kMia, R"({"DailyActivityLimit":3})");
    LogInClass("room9", "Mia");
    cloud.Fault("POST", "/started-activity*", testing_support::FakeFault::HttpError(503, "down"));
    EXPECT_EQ(DriveToBuilding(), "Thumb_U1_HelloSong");
    TapBuilding();
    EXPECT_EQ(FinishActivity(), "VideoLesson 1");
    world->Steps(30);
    EXPECT_TRUE(cloud.Writes(FakeWriteKind::StartedActivity).empty());

    // The app goes; it comes back on the same folder with the service up again.
    const std::filesystem::path folder = world->ReleaseFolder();
    world.reset();
    cloud.ClearFaults();
    world = std::make_unique<testing_support::TestWorld>(folder);
    StartApp();
    // The student's session was kept: the app goes back to her road without a login.
    ASSERT_TRUE(world->StepUntil([&] { return Road() && Road()->CurrentCar(); }, 20)) << Joined();
    const ::Building* played = nullptr;
    for (auto* b : Road()->Owner()->GetComponentsInChildren<::Building>())
        if (b->BuildingName() == "Thumb_U1_HelloSong") played = b;
    ASSERT_NE(played, nullptr) << "the road does not start at the building just played";
    ASSERT_TRUE(played->Exit.Get());
    const auto* car = Road()->CurrentCar();
    EXPECT_NEAR(car->Owner()->GetTransform()->Position().x, played->Exit->Position().x, 3.0f);

    ASSERT_TRUE(world->StepUntil([&] { return cloud.Writes(FakeWriteKind::CompletedActivity).size() == 1; }, 20)) << [&] {
        std::string out;
        for (const auto& r : cloud.Journal()) out += r.method + " " + r.path + "\n";
        return out;
    }();
    const auto started = cloud.Writes(FakeWriteKind::StartedActivity);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].Json()["ActivityID"], "60666ec4-e062-5da5-bc95-e3ba42c74f93");
    DriveToBuilding();
    TapBuilding();
    EXPECT_EQ(FinishActivity(), "ColorABookPage 1");
}

} // namespace
