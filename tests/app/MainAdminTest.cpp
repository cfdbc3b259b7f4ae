// The admin screens of "Main" played headless: the corner gesture and password, the log viewer, the
// screenshot (nothing is drawn headless) and a bug report filed at the fake tracker.
#include "shell/admin/AdminAccess.h"
#include "shell/admin/AdminScreenshot.h"
#include "shell/admin/EmailLogsUI.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/platform/Platform.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "engine/text/Text.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include "ScreenDriver.h"

#include "support/FakeCloud.h"
#include "support/FakeTracker.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Loads the scene against a fake cloud and a fake tracker and works its screens by path through a
// ScreenDriver. SetUp puts the fakes and the passwords in place before the scene loads. The first
// test is one long session in which each step builds on the state left by the last: unlock, read
// the logs, try a screenshot, file a report, lock. TearDown then goes through the log and fails
// the test for errors and exceptions.
class MainAdmin : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    testing_support::FakeCloud cloud;
    testing_support::FakeTracker tracker;

    void SetUp() override {
        cloud.PointAppAtMe();
        // The fake release list names the running app's own package and version, so the two match
        // whatever version is built.
        cloud.SetReleaseVersions(
            engine::Json::array({{{"PackageName", engine::Platform::Facts().packageIdentifier},
                                  {"ReleaseVersionNumber", engine::Platform::Facts().versionText}}}));
        tracker.PointAppAtMe();
        // Works on a copy of all settings and replaces only the "admin" entry, so the others keep
        // their values. The two passwords differ, which lets the test tell an internal admin from
        // an external one.
        auto settings = engine::Settings::All();
        settings["admin"] = {{"internalPassword", "qwert#"}, {"externalPassword", "zxcvbn"}};
        engine::Settings::Use(std::move(settings));
        ASSERT_TRUE(world->LoadScene("Main"));
        world.Steps(3);
    }
    void TearDown() override {
        // An error that leaves the screens looking right still fails the test here. It also means
        // that the wrong password tried below must not be logged as an error.
        for (const auto& entry : world.Log())
            EXPECT_TRUE(entry.type != engine::LogType::Error && entry.type != engine::LogType::Exception) << entry.message;
    }

    // Must stay declared after world, because members are built in the order of their declaration
    // and this one takes world in its initialiser.
    ScreenDriver screens{world, "Admin Screens"};
    engine::SceneObject* Find(std::string_view path) { return screens.Find(path); }
    bool Shows(std::string_view path) { return screens.Shows(path); }
    void Tap(std::string_view path) { screens.Tap(path); }
    void Type(std::string_view path, std::string_view text) { screens.Type(path, text); }
    void Submit(std::string_view path, std::string_view text) {
        Type(path, text);
        // Return stays down for one whole frame before its release, so the app gets a frame in
        // which the key is pressed. Two more frames leave time for the answer.
        world.PressKey(engine::KeyCode::Return);
        world.Step();
        world.ReleaseKey(engine::KeyCode::Return);
        world.Steps(2);
    }
    int LogLines() {
        int n = 0;
        // Inactive children do not count, so the result is the number of lines left by the
        // filters.
        for (const auto& child : Find("Logs/Lines/List")->Children()) n += child->ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(MainAdmin, UnlockReadTheLogsAndFileAReport) {
    ASSERT_FALSE(Shows("Password"));
    for (const char* corner : {"Corners/Corner 0", "Corners/Corner 1", "Corners/Corner 2"}) Tap(corner);
    ASSERT_TRUE(Shows("Password"));
    Submit("Password/Field", "nope");
    EXPECT_TRUE(Shows("Password/Wrong"));
    EXPECT_FALSE(ZestLib::AdminAccess::IsUnlocked());
    Tap("Password/Close");
    ASSERT_FALSE(Shows("Password"));
    // The first round went 0, 1, 2 and this one goes 3, 2, 1, so the gesture must work from
    // another corner and in the other direction as well.
    for (const char* corner : {"Corners/Corner 3", "Corners/Corner 2", "Corners/Corner 1"}) Tap(corner);
    Submit("Password/Field", "qwert#");
    ASSERT_TRUE(Shows("Overlay"));
    EXPECT_FALSE(Shows("Password"));
    EXPECT_TRUE(ZestLib::AdminAccess::isInternalAdmin());
    EXPECT_EQ(Find("Password/Field")->GetComponent<engine::InputField>()->Text(), "") << "the password is not kept";

    // The viewer: a line found by its words in capitals, hidden with the plain lines.
    engine::Debug::Log("Quokka at the door");
    Tap("Overlay/Logs");
    ASSERT_TRUE(Shows("Logs"));
    world.Steps(2);
    EXPECT_GT(LogLines(), 1);
    Type("Logs/Filters/Filter", "QUOKKA");
    EXPECT_EQ(LogLines(), 1);
    // The one line that matches the filter is a plain one, so hiding plain lines takes the count
    // from 1 to 0. The second tap brings back 1 and not the full list, as the filter text still
    // applies.
    Tap("Logs/Filters/Normal/Toggle");
    EXPECT_EQ(LogLines(), 0);
    Tap("Logs/Filters/Normal/Toggle");
    EXPECT_EQ(LogLines(), 1);
    Tap("Logs/Close");

    // Headless nothing is drawn: the capture gives no picture and the overlay comes back.
    Tap("Overlay/Screenshot");
    EXPECT_FALSE(Shows("Overlay"));
    world.Steps(2);
    // No frame is drawn that could complete the pending capture, so the test completes it by hand
    // with no pixels and a size of zero.
    engine::gl::ScreenCapture::Fulfil(nullptr, 0, 0);
    world.Step();
    EXPECT_TRUE(Shows("Overlay"));
    EXPECT_FALSE(Shows("Screenshot Window"));
    // A capture without a picture must not block the next one.
    EXPECT_TRUE(ZestLib::AdminScreenshot::Ready());

    Tap("Overlay/Report");
    ASSERT_TRUE(Shows("Report"));
    EXPECT_EQ(Find("Report/Tester/Field")->GetComponent<engine::InputField>()->Text(), "") << "no tester stored yet";
    EXPECT_FALSE(Find("Report/Stuck/Toggle")->GetComponent<engine::Toggle>()->IsOn());
    Tap("Report/Stuck/Toggle");
    EXPECT_TRUE(Find("Report/Stuck/Toggle")->GetComponent<engine::Toggle>()->IsOn());
    Type("Report/Subject/Field", "Door stuck");
    Type("Report/Tester/Field", "Robin");
    Type("Report/Steps/Field", "Open the door");
    Tap("Report/Likelihood/Sometimes");
    // Capturing starts before tracing is switched on and ends after it is switched off, so the
    // trace of the whole report lands in out.
    testing::internal::CaptureStdout();
    engine::Trace::SetEnabled(true);
    Tap("Report/Send");
    EXPECT_FALSE(Shows("Report"));
    // The result is kept and asserted only after the clean-up below. An ASSERT at this point could
    // leave the test with tracing on and the output still captured.
    const bool filed = world.StepUntil([&] {
        const auto tasks = tracker.Tasks();
        // The task can be there before its attachment, so the wait covers both. The check for an
        // empty list must come first, as tasks[0] needs an element.
        return !tasks.empty() && !tasks[0].attachments.empty();
    });
    world.Steps(3);
    engine::Trace::SetEnabled(false);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(filed);
    const auto tasks = tracker.Tasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].name, "Door stuck");
    // A match at position 0 makes this a prefix test, so the report may go on after the tester's
    // line.
    EXPECT_EQ(tasks[0].content.rfind("Is the user stuck: Yes\nLikelihood: Sometimes\nReproduction steps: Open the door\n"
                                     "Tester: Robin\n", 0),
              0u)
        << tasks[0].content;
    ASSERT_EQ(tasks[0].attachments.size(), 1u) << "headless there is no screenshot: the log only";
    EXPECT_EQ(tasks[0].attachments[0].fileName, "logs.txt");
    EXPECT_NE(tasks[0].attachments[0].data.find("-> Quokka at the door\n"), std::string::npos);
    // The password was typed earlier in this same session, so this shows that it did not reach the
    // log that is sent out.
    EXPECT_EQ(tasks[0].attachments[0].data.find("qwert#"), std::string::npos);
    EXPECT_NE(out.find("report filed: " + tasks[0].id + "\n"), std::string::npos) << out;
    // The tester field was empty at first; sending the report must store the name under this
    // preference.
    EXPECT_EQ(engine::Preferences::GetString(ZestLib::EmailLogsUI::NameOfTesterPref), "Robin");

    Tap("Overlay/Lock");
    EXPECT_FALSE(Shows("Overlay"));
    EXPECT_FALSE(ZestLib::AdminAccess::IsUnlocked());
}

TEST_F(MainAdmin, TheSettingsScreenHasTheWayIn) {
    // This button belongs to the login screens and not to the root the driver was given, so it is
    // found through the world.
    engine::SceneObject* button = world->FindObject("Login Screens")->Find("Settings/Admin");
    ASSERT_NE(button, nullptr);
    // Switched on directly, without going through the login screens, so that the button is active
    // when it is tapped.
    world->FindObject("Login Screens")->Find("Settings")->SetActive(true);
    world.Steps(2);
    ASSERT_TRUE(world.Tap(button));
    world.Steps(2);
    // This way in needs no corner gesture, but it still leads to the password and not straight to
    // the overlay.
    EXPECT_TRUE(Shows("Password"));
}

} // namespace
