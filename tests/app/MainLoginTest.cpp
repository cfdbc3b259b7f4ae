// The login screens of "Main" played headless as a child would: tap, type, pick three pictures.
#include "shell/login/LoginLogic.h"
#include "shell/settings/MathProblemVerification.h"
#include "shell/settings/ParentalControls.h"

#include "learning/session/StudentSessionManager.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/storage/Settings.h"
#include "engine/text/Text.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include "ScreenDriver.h"

#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::FakeClass;
using testing_support::FakeCloud;
using testing_support::FakeStudent;

namespace {

// Each test begins on a freshly loaded "Main" and works through paths below "Login Screens". The
// log is checked again after the test body, so a warning, error or exception fails a test even if
// its own expectations hold.
class MainLogin : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    FakeCloud cloud;

    void SetUp() override {
        cloud.PointAppAtMe();
        // The release check of "Main" finds this very version.
        cloud.SetReleaseVersions(
            engine::Json::array({{{"PackageName", engine::Platform::Facts().packageIdentifier},
                                  {"ReleaseVersionNumber", engine::Platform::Facts().versionText}}}));
        // Tracing is switched on before the scene loads, because the tests look for "login:" lines
        // in the captured output. The switch is static and would outlast the test, so TearDown
        // turns it off.
        engine::Trace::SetEnabled(true);
        ASSERT_TRUE(world->LoadScene("Main"));
        world.Steps(3);
        for (const auto& entry : world.Log())
            EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
    }
    void TearDown() override {
        engine::Trace::SetEnabled(false);
        for (const auto& entry : world.Log())
            EXPECT_TRUE(entry.type != engine::LogType::Error && entry.type != engine::LogType::Warning &&
                        entry.type != engine::LogType::Exception)
                << entry.message;
    }

    // The driver is built from the world, so it must stay declared after it: members are
    // initialised in order of declaration.
    ScreenDriver screens{world, "Login Screens"};
    engine::SceneObject* Find(std::string_view path) { return screens.Find(path); }
    bool Shows(std::string_view panel) { return screens.Shows(panel); }
    void Tap(std::string_view path) { screens.Tap(path); }
    void Type(std::string_view path, std::string_view text) { screens.Type(path, text); }
    /// The list copy showing the name.
    engine::SceneObject* StudentButton(const std::string& name) {
        // Null while the list is not there yet, which lets a caller poll this until the names have
        // arrived.
        engine::SceneObject* names = Find("Students/Names");
        if (!names) return nullptr;
        // Children without a "Name" label are passed over. The text must match exactly, and of two
        // students with the same name the first in the list is returned.
        for (const auto& child : names->Children())
            if (auto* label = child->Find("Name");
                label && label->GetComponent<engine::Text>()->GetText() == name)
                return child.get();
        return nullptr;
    }
    // Goes from the student list to a submitted pass code. The picture numbers count from 1 and
    // stand for the digits in the order animal, colour, fruit, so 1, 2, 3 enters the code 123. It
    // does not wait for the outcome, so the caller does that, for success or refusal alike. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void PickStudentAndPictures(const std::string& name, int animal, int colour, int fruit) {
        ASSERT_TRUE(world.StepUntil([&] { return StudentButton(name) != nullptr; })) << name;
        world.Steps(2); // laid out
        ASSERT_TRUE(world.Tap(StudentButton(name)));
        ASSERT_TRUE(world.StepUntil([&] { return Shows("PassCode"); }));
        Tap("PassCode/Animals/Animals " + std::to_string(animal));
        Tap("PassCode/Colours/Colours " + std::to_string(colour));
        Tap("PassCode/Fruit/Fruit " + std::to_string(fruit));
        Tap("PassCode/Enter");
    }
    std::string LoggedInName() { return Find("LoggedIn/Student")->GetComponent<engine::Text>()->GetText(); }
};

TEST_F(MainLogin, TheDemoClassLogsBobbyInWithThreePictures) {
    // The capture starts after SetUp, so it holds only what the login itself prints. It is read
    // once, after the login has finished.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Shows("ChooseType"));
    Tap("ChooseType/Class code");
    ASSERT_TRUE(Shows("ClassCode"));
    EXPECT_FALSE(Shows("ChooseType"));
    Tap("ClassCode/Demo");
    ASSERT_TRUE(world.StepUntil([&] { return Shows("Students"); }));
    EXPECT_EQ(Find("Students/Title")->GetComponent<engine::Text>()->GetText(), "demo Class");
    PickStudentAndPictures("Bobby", 1, 2, 3);
    // The pictures chosen show: the first animal, every dot in the second colour, the third fruit.
    EXPECT_TRUE(Find("PassCode/Shown/Slot 1/Animal")->ActiveSelf());
    // The animal belongs to the first slot only; the second slot must not show one, whatever was
    // picked.
    EXPECT_FALSE(Find("PassCode/Shown/Slot 2/Animal")->ActiveSelf());
    ASSERT_TRUE(world.StepUntil([&] { return Shows("LoggedIn"); }));
    world.Steps(2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(LoggedInName(), "Bobby");
    // The traced line carries the student's id and the kind of login, here 1 and demo.
    EXPECT_NE(out.find("login: 1 (demo)\n"), std::string::npos) << out;
    ASSERT_NE(ZestLib::StudentSessionManager::Instance()->Session(), nullptr);
    // The demo class must work without the service: neither the class lookup nor the session
    // request may have been sent.
    EXPECT_TRUE(cloud.Requests("GET", "/class/by-login-code/demo").empty());
    EXPECT_TRUE(cloud.Requests("POST", "/student-session").empty());
}

TEST_F(MainLogin, AClassCodeAndPassCodeLogInAgainstTheService) {
    // The two pass codes mirror each other, so Ann's pictures picked in the wrong order give a
    // code that is valid, but for Max.
    cloud.AddStudent(FakeStudent{3, "Ann", "123"});
    cloud.AddStudent(FakeStudent{4, "Max", "321"});
    cloud.AddClass(FakeClass{9, "room9", "Room 9", "K9-MWP", "Ms K", {3, 4}});
    testing::internal::CaptureStdout();
    Tap("ChooseType/Class code");
    Type("ClassCode/Code", "room9");
    EXPECT_EQ(ZestLib::LoginLogic::classCode(), "room9");
    Tap("ClassCode/Go");
    // Pictures 3, 2, 1 enter 321. That is Max's code, so this also checks that a classmate's code
    // does not let Ann in.
    PickStudentAndPictures("Ann", 3, 2, 1);
    ASSERT_TRUE(world.StepUntil([&] { return Shows("WrongInformation"); }));
    // Trying again leads back to the pictures with Ann still chosen, so only the code is entered
    // anew, now as 1, 2, 3.
    Tap("WrongInformation/Again");
    ASSERT_TRUE(Shows("PassCode"));
    Tap("PassCode/Animals/Animals 1");
    Tap("PassCode/Colours/Colours 2");
    Tap("PassCode/Fruit/Fruit 3");
    Tap("PassCode/Enter");
    ASSERT_TRUE(world.StepUntil([&] { return Shows("LoggedIn"); }));
    world.Steps(2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(LoggedInName(), "Ann");
    EXPECT_NE(out.find("login: 3 (class)\n"), std::string::npos) << out;
    // Both attempts reach the service: the refused one comes first and the accepted one is at
    // index 1. The size is asserted before that index is used.
    const auto logins = cloud.Requests("POST", "/student-session");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_NE(logins[1].body.find("\"StudentPassCode\":\"123\""), std::string::npos);
}

TEST_F(MainLogin, TheGrownUpGateOpensTheSettings) {
    Tap("ChooseType/Grown-ups");
    ASSERT_TRUE(Shows("Gate"));
    auto* gate = world->FindObjectOfType<ZestLib::MathProblemVerification>();
    ASSERT_NE(gate, nullptr);
    // The factors are read from the gate, not fixed, so the test works for whatever problem is
    // set. With 3 and 4 the wrong answer typed is 13 and the right one 12.
    const int a = gate->inputA, b = gate->inputB;
    EXPECT_EQ(Find("Gate/Problem/A")->GetComponent<engine::Text>()->GetText(), std::to_string(a));
    Type("Gate/Answer", std::to_string(a * b + 1));
    Tap("Gate/Check");
    EXPECT_TRUE(Shows("Gate")) << "a wrong answer keeps the gate shut";
    auto* field = Find("Gate/Answer")->GetComponent<engine::InputField>();
    // The field is emptied so that the next answer cannot run on from the wrong one.
    field->SetText("");
    // The factors are read again in case the wrong answer brought a new problem; the earlier
    // copies could then be out of date.
    const int a2 = gate->inputA, b2 = gate->inputB;
    Type("Gate/Answer", std::to_string(a2 * b2));
    Tap("Gate/Check");
    ASSERT_TRUE(world.StepUntil([&] { return Shows("Settings"); }));
    // The settings show the service address in use, which is the fake cloud's since SetUp pointed
    // the app there.
    EXPECT_EQ(Find("Settings/Cloud")->GetComponent<engine::Text>()->GetText(), cloud.BaseUrl());
    // The switches show the stored settings and store what is tapped.
    auto* stinkBugs = Find("Settings/Flatulence/Toggle")->GetComponent<engine::Toggle>();
    // The switch has to start on, since a single tap is then expected to leave the setting off.
    EXPECT_TRUE(stinkBugs->IsOn());
    EXPECT_FALSE(Find("Settings/Experimental/Toggle")->GetComponent<engine::Toggle>()->IsOn());
    Tap("Settings/Flatulence/Toggle");
    // Read from ParentalControls and not from the toggle, so a switch that only changed its own
    // look would fail.
    EXPECT_FALSE(ZestLib::ParentalControls::AllowFlatulence());
}

TEST_F(MainLogin, AStoredClassCodeOpensOnTheClassCodeScreenFilledIn) {
    // SetUp has already loaded "Main" once without this code. The scene is loaded a second time
    // because the choice of opening screen is made as it starts.
    ZestLib::LoginLogic::SetClassCode("room9");
    ASSERT_TRUE(world->LoadScene("Main"));
    world.Steps(3);
    ASSERT_TRUE(Shows("ClassCode"));
    EXPECT_FALSE(Shows("ChooseType"));
    EXPECT_EQ(Find("ClassCode/Code")->GetComponent<engine::InputField>()->Text(), "room9");
}

} // namespace
