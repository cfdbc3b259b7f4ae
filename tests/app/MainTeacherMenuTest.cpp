// The grown-up menus reached from "Main" and played headless: the teacher's demo login into the teacher
// menu, and a student's review mode announcing a newly available activity.
#include "hub/session/ActivityLauncher.h"

#include "shell/demonav/DemoNav.h"
#include "shell/review/ReviewMode.h"
#include "shell/settings/MathProblemVerification.h"
#include "shell/teacher/TeacherMenuManager.h"

#include "learning/course/CourseManager.h"
#include "learning/progress/ApplicationContextManager.h"
#include "learning/session/StudentSessionManager.h"

#include "scripting/conditions/Task.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/storage/Settings.h"
#include "engine/text/Text.h"

#include "ScreenDriver.h"

#include "support/FakeCloud.h"
#include "support/TestWorld.h"
#include "support/WideCourse.h"

#include <gtest/gtest.h>

using testing_support::FakeClass;
using testing_support::FakeStudent;

namespace {

// Serves both as the activity recorded as completed for the student and as the name expected on
// its entry in review mode.
constexpr const char* kVideoLesson = "60666ec4-e062-5da5-bc95-e3ba42c74f93";
constexpr const char* kSightWords = "0ff749a1-a943-540f-89ba-be1a2ef53fd0";

// Both tests start at the login screens and go on into another scene, so the world, cloud and
// captured output span scene changes. Everything the scene needs at its start is set before "Main"
// loads: the service address, versions, demo account, tracing and courses.
class MainMenus : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    testing_support::FakeCloud cloud;

    void SetUp() override {
        // The teacher menu's selection and the review unit are static and survive a scene change,
        // and so would pass from one test to the next. They are reset here and again in TearDown.
        ZestLib::TeacherMenuManager::ResetSelection();
        Tessel::ReviewMode::ReviewMode::selectedUnit.reset();
        cloud.PointAppAtMe();
        cloud.SetReleaseVersions(
            engine::Json::array({{{"PackageName", engine::Platform::Facts().packageIdentifier},
                                  {"ReleaseVersionNumber", engine::Platform::Facts().versionText}}}));
        // The settings are copied, extended and put in use as a whole, which keeps every other
        // setting as it was. The demo account has to match what the teacher test types in.
        auto settings = engine::Settings::All();
        settings["teacherMenu"]["demoEmail"] = "demo@school.test";
        settings["teacherMenu"]["demoPassword"] = "wxyz";
        engine::Settings::Use(std::move(settings));
        engine::Trace::SetEnabled(true);
        testing::internal::CaptureStdout();
        // The wide test course in place of the pack's, which has no games to pick.
        testing_support::UseWideCourses();
        ASSERT_TRUE(world->LoadScene("Main"));
        world.Steps(3);
    }
    /// What the run printed so far (the capture ends at the first call).
    const std::string& Out() {
        // A capture can be read only once, so the text is kept and later calls return the same
        // string. Anything printed after the first call is not in it, so call this only once the
        // awaited line must have been printed.
        if (!captured_) out_ = testing::internal::GetCapturedStdout();
        captured_ = true;
        return out_;
    }
    void TearDown() override {
        // Ends the capture even when a failed ASSERT cut the test short before it read the output.
        // GoogleTest allows one stdout capture at a time, so one left open would break the next
        // test's SetUp.
        Out();
        engine::Trace::SetEnabled(false);
        ZestLib::TeacherMenuManager::ResetSelection();
        Tessel::ReviewMode::ReviewMode::selectedUnit.reset();
        for (const auto& entry : world.Log())
            EXPECT_TRUE(entry.type != engine::LogType::Error && entry.type != engine::LogType::Warning &&
                        entry.type != engine::LogType::Exception)
                << entry.message;
    }
    /// Steps until the scene is the one named and laid out.
    void AwaitScene(std::string_view name) {
        // The active scene can be null while one scene gives way to another, so it is checked
        // before its name is read.
        ASSERT_TRUE(world.StepUntil([&] { return world->ActiveScene() && world->ActiveScene()->Name() == name; })) << name;
        world.Steps(3);
    }
    /// The active child of the column whose text at `path` reads `text`.
    engine::SceneObject* ChildShowing(engine::SceneObject* column, std::string_view path, std::string_view text) {
        // Inactive children are skipped, as are those with nothing at the path, so the result is
        // something a user could tap. With equal labels the first match is returned.
        for (const auto& c : column->Children())
            if (auto* o = c->Find(path); c->ActiveSelf() && o && o->GetComponent<engine::Text>()->GetText() == text)
                return c.get();
        return nullptr;
    }

private:
    bool captured_ = false;
    std::string out_;
};

TEST_F(MainMenus, TheTeacherDemoLoginOpensTheMenuAndLaunchesAGame) {
    ScreenDriver login{world, "Login Screens"};
    login.Tap("ChooseType/Grown-ups");
    auto* gate = world->FindObjectOfType<ZestLib::MathProblemVerification>();
    ASSERT_NE(gate, nullptr);
    // The answer is worked out from the factors the gate holds now that it has been opened.
    login.Type("Gate/Answer", std::to_string(gate->inputA * gate->inputB));
    login.Tap("Gate/Check");
    ASSERT_TRUE(world.StepUntil([&] { return login.Shows("Settings"); }));
    login.Tap("Settings/Teacher");
    ASSERT_TRUE(login.Shows("Teacher Login"));
    login.Type("Teacher Login/Email", "demo@school.test");
    login.Type("Teacher Login/Password", "wxyz");
    login.Tap("Teacher Login/Go");
    AwaitScene("TeacherMenu");
    EXPECT_TRUE(cloud.Requests("POST", "/account-session").empty()) << "the demo account sends nothing";

    ScreenDriver menu{world, "Teacher Menu"};
    engine::SceneObject* canvas = world->FindObject("Teacher Menu");
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(menu.Shows("TeacherMenuLessonUI/SplashScreen"));
    menu.Tap("TeacherMenuLessonUI/SplashScreen/Start");
    auto* manager = world->FindObjectOfType<ZestLib::TeacherMenuManager>();
    ASSERT_NE(manager, nullptr);
    // Unit labels have two digits, so unit 2 is found as "02".
    engine::SceneObject* unit2 = ChildShowing(manager->unitContent.Get(), "Text", "02");
    ASSERT_NE(unit2, nullptr);
    ASSERT_TRUE(world.Tap(unit2));
    world.Steps(2);
    // The section is looked up only after the unit was tapped and the menu has had two steps to
    // react, so it belongs to unit 2.
    engine::SceneObject* games = ChildShowing(manager->sectionContent.Get(), "Text", "Games");
    ASSERT_NE(games, nullptr);
    ASSERT_TRUE(world.Tap(games));
    world.Steps(2);
    ASSERT_TRUE(menu.Shows("Scroll"));
    // The first activity listed is taken, whatever it is; the launch line and the activity id
    // below pin down which one that was.
    engine::SceneObject* first = manager->activityContent->Children().at(0).get();
    ASSERT_TRUE(world.Tap(first));
    world.Steps(2);
    const std::string& out = Out();
    EXPECT_NE(out.find("launch: SightWordCatch unit 2 (Teacher Menu)\n"), std::string::npos) << out;
    auto* app = ZestLib::ApplicationContextManager::Instance();
    // The launch must also have filled the shared context, with the teacher menu as the origin and
    // the same activity and unit as the traced line.
    EXPECT_TRUE(app->IsTeacherMenu());
    EXPECT_EQ(app->ActivityID().ToString(), kSightWords);
    EXPECT_EQ(app->UnitNumber(), 2);

    // The game plays in place of the menu, and its end brings the menu back.
    auto* launcher = world->FindObjectOfType<ZestLib::ActivityLauncher>();
    ASSERT_NE(launcher, nullptr);
    ASSERT_TRUE(launcher->IsActivityRunning());
    EXPECT_EQ(launcher->RunningInteractionCode(), "SightWordCatch");
    EXPECT_FALSE(canvas->ActiveSelf());
    world.Steps(5);
    ::Task* finished = nullptr;
    // Setting the "Finished" task complete ends the game without playing it through. The activity
    // must still be running here, since its tasks are searched for below the running object.
    for (auto* task : launcher->RunningActivity()->GetComponentsInChildren<::Task>(true))
        if (task->key == "Finished") finished = task;
    ASSERT_NE(finished, nullptr);
    finished->SetIsComplete();
    world.Steps(2);
    // The launcher has let go of the game, and the canvas held since before the launch is active
    // again. The menu returns to the activity list, not to its splash screen.
    EXPECT_FALSE(launcher->IsActivityRunning());
    EXPECT_TRUE(canvas->ActiveSelf());
    EXPECT_TRUE(menu.Shows("Scroll"));
    EXPECT_TRUE(app->IsTeacherMenu());
}

TEST_F(MainMenus, AStudentSeesANewActivityAnnouncedAndPlaysItAgain) {
    cloud.AddStudent(FakeStudent{3, "Ann", "123", "K9-MWP"});
    cloud.AddClass(FakeClass{9, "room9", "Room 9", "K9-MWP", "Ms K", {3}});
    // This one completed activity is why the session's progress is later expected to hold exactly
    // one entry, at index 0.
    cloud.AddCompletedActivity(3, kVideoLesson, 1);
    ScreenDriver login{world, "Login Screens"};
    login.Tap("ChooseType/Class code");
    login.Type("ClassCode/Code", "room9");
    login.Tap("ClassCode/Go");
    // The list may not exist yet, or may exist without entries, and both cases keep the wait
    // going. Ann is the only student in the class, so the first entry is hers.
    ASSERT_TRUE(world.StepUntil([&] { return login.Find("Students/Names") && !login.Find("Students/Names")->Children().empty(); }));
    world.Steps(2);
    ASSERT_TRUE(world.Tap(login.Find("Students/Names")->Children()[0].get()));
    ASSERT_TRUE(world.StepUntil([&] { return login.Shows("PassCode"); }));
    login.Tap("PassCode/Animals/Animals 1");
    login.Tap("PassCode/Colours/Colours 2");
    login.Tap("PassCode/Fruit/Fruit 3");
    login.Tap("PassCode/Enter");
    ASSERT_TRUE(world.StepUntil([&] { return login.Shows("LoggedIn"); }));
    // The service marked the played song as newly available in review.
    auto session = ZestLib::StudentSessionManager::Instance()->Session();
    ASSERT_TRUE(session && session->Progress && session->Progress->Activities.size() == 1u);
    // The entry's code goes through three values in this test: "MISSING" set here, "Ready" once
    // its unit is opened, and "COM" once it is launched.
    session->Progress->Activities[0].SubResultCode = "MISSING";
    // The entry was edited in place, so the manager is told of the change. This has to come before
    // the review scene is opened, which takes up the session as it was stored.
    ZestLib::StudentSessionManager::Instance()->Changed();

    login.Tap("LoggedIn/Review");
    AwaitScene("ReviewMode");
    // The new scene's session manager reads the stored session.
    session = ZestLib::StudentSessionManager::Instance()->Session();
    ASSERT_TRUE(session && session->Progress && session->Progress->Activities.size() == 1u);
    ScreenDriver review{world, "Review Mode"};
    auto* screen = world->FindObjectOfType<Tessel::ReviewMode::ReviewMode>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->reviewUnitButtons.size(), 24u);
    // The buttons count from 0 and the units from 1, so the first button opens unit 1.
    ASSERT_TRUE(world.Tap(screen->reviewUnitButtons[0].Get()));
    world.Steps(2);
    EXPECT_EQ(review.Find("Title")->GetComponent<engine::Text>()->GetText(), "1: Baby Animals");
    // Opening the unit is enough to use up the announcement; the song has not been tapped yet.
    EXPECT_EQ(session->Progress->Activities[0].SubResultCode, "Ready");
    ASSERT_TRUE(review.Shows("Row 1"));
    EXPECT_EQ(review.Find("Row 1/Name")->GetComponent<engine::Text>()->GetText(), "Songs");
    engine::SceneObject* song = review.Find("Row 1/Content")->Children().at(0).get();
    // The entry is named after its activity id, which shows that the row offers the very song
    // completed earlier.
    EXPECT_EQ(song->Name(), kVideoLesson);
    ASSERT_TRUE(world.Tap(song));
    world.Steps(2);
    const std::string& out = Out();
    EXPECT_NE(out.find("launch: VideoLesson unit 1 (Review Mode)\n"), std::string::npos) << out;
    // Launching the song from review moves its code on from "Ready", so it no longer counts as
    // new.
    EXPECT_EQ(session->Progress->Activities[0].SubResultCode, "COM");
    EXPECT_TRUE(ZestLib::ApplicationContextManager::Instance()->IsReviewMode());
}

} // namespace
