// The warp scene played headless: reached from the grown-ups' settings of "Main", a pick of "Memory", its
// instance and unit 1 and the launch; and a device whose lab holds a warp command warps once and stays.
#include "shell/lab/LabManager.h"
#include "shell/warp/WarpManager.h"

#include "learning/course/CourseManager.h"
#include "learning/progress/ApplicationContextManager.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/storage/Preferences.h"
#include "engine/text/Text.h"

#include "ScreenDriver.h"

#include "support/FakeCloud.h"
#include "support/TestWorld.h"
#include "support/WideCourse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the warp screen by taps and by a lab command, and reads the outcome from labels, captured
// standard output, preferences and the app context. SetUp prepares the backend, the wide courses
// and tracing before a scene loads; a test then loads "Warp" itself or reaches it through "Main".
// TapRow relies on Row to find list entries by their label. TearDown goes through the world's
// whole log, so an error or exception logged at any point fails the test.
class WarpScene : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    testing_support::FakeCloud cloud;
    // Declared after `world` because it is built from it, and members are constructed in the order
    // of declaration.
    ScreenDriver screen{world, "Warp Screen"};

    void SetUp() override {
        cloud.PointAppAtMe();
        // The release check of "Main" finds this very version.
        cloud.SetReleaseVersions(
            engine::Json::array({{{"PackageName", engine::Platform::Facts().packageIdentifier},
                                  {"ReleaseVersionNumber", engine::Platform::Facts().versionText}}}));
        // As the app's start-up does before the first scene.
        testing_support::UseWideCourses();
        engine::Trace::SetEnabled(true);
    }
    void TearDown() override {
        // The trace switch is global, so leaving it on would carry over into later tests.
        engine::Trace::SetEnabled(false);
        for (const auto& entry : world.Log())
            EXPECT_TRUE(entry.type != engine::LogType::Exception && entry.type != engine::LogType::Error) << entry.message;
    }
    void Load() {
        ASSERT_TRUE(world->LoadScene("Warp"));
        world.Steps(3);
    }
    /// The row of the list whose label reads the text (or starts with it).
    engine::SceneObject* Row(const std::string& list, const std::string& text) {
        engine::SceneObject* l = screen.Find(list);
        if (!l) return nullptr;
        // rfind with position 0 can match only at the start, which makes this a prefix test. The
        // first match in child order wins: "1" would also accept a row reading "10" if that came
        // first.
        for (const auto& child : l->Children())
            if (auto* label = child->GetComponentInChildren<engine::Text>(); label && label->GetText().rfind(text, 0) == 0)
                return child.get();
        return nullptr;
    }
    // Waits for the row to appear, then gives the layout two steps before tapping, and looks the
    // row up again at the tap instead of keeping a pointer across those steps. The two steps after
    // it let the screen react before the caller reads it.
    void TapRow(const std::string& list, const std::string& text) {
        ASSERT_TRUE(world.StepUntil([&] { return Row(list, text) != nullptr; }, 5)) << list << ": " << text;
        world.Steps(2); // laid out
        ASSERT_TRUE(world.Tap(Row(list, text))) << text;
        world.Steps(2);
    }
    // The path must name an existing object with a Text on it; the result is used without a null
    // check.
    std::string Text(const std::string& path) { return screen.Find(path)->GetComponent<engine::Text>()->GetText(); }
};

} // namespace

TEST_F(WarpScene, TheGrownUpsSettingsLeadToWarpWherePickingMemoryUnitOneLaunchesIt) {
    ASSERT_TRUE(world->LoadScene("Main"));
    world.Steps(3);
    engine::SceneObject* settings = world->FindObject("Login Screens")->Find("Settings");
    ASSERT_NE(settings, nullptr);
    settings->SetActive(true); // past the grown-up gate
    world.Steps(2);
    // The fixture's own driver is rooted at "Warp Screen", so the settings need a second one
    // rooted at "Login Screens".
    ScreenDriver main{world, "Login Screens"};
    main.Tap("Settings/Warp");
    world.Steps(2);
    ASSERT_NE(world->FindObject("Warp Screen"), nullptr);
    world.Steps(2);

    // The picks go from activity to instance to unit, and the summary gains lines with them:
    // "Memory" alone at first, then "Memory", "2.1.2" and further text.
    TapRow("Activities", "Memory");
    EXPECT_EQ(Text("Summary"), "Memory");
    TapRow("Instances", "2.1.2");
    TapRow("Units", "1");
    EXPECT_EQ(Text("Summary").rfind("Memory\n2.1.2\n", 0), 0u) << Text("Summary");

    // Capturing starts just before the tap, so the text holds only what the launch prints.
    testing::internal::CaptureStdout();
    screen.Tap("Launch");
    const std::string out = testing::internal::GetCapturedStdout();
    // The closing line break pins the number: "unit 1" followed by a break does not match "unit
    // 12".
    EXPECT_NE(out.find("warp: Memory unit 1\n"), std::string::npos) << out;
    EXPECT_TRUE(ZestLib::ApplicationContextManager::Instance()->IsWarp());
    EXPECT_EQ(ZestLib::ApplicationContextManager::Instance()->UnitNumber(), 1);
    EXPECT_NE(engine::Preferences::GetString("LastWarpSelection").find(R"("InteractionCode":"Memory")"), std::string::npos);
}

TEST_F(WarpScene, ALabWarpCommandWarpsTheDeviceOnceAndItStays) {
    // Set before the scene loads; the same code appears in the path the device polls,
    // /lab/room7/command.
    engine::Preferences::SetString("LabCode", "room7");
    Load();
    // A lambda called on the spot, so that the search can return from inside the loop. Without a
    // "Memory" activity it gives an empty text, which the assertion below catches.
    const std::string id = [&] {
        for (const auto& a : ZestLib::WarpManager::Instance()->Activities())
            if (a->InteractionCode == "Memory") return a->InstanceIDs.at(0).ToString();
        return std::string();
    }();
    ASSERT_FALSE(id.empty());
    // The teacher's picker lists the codes too.
    EXPECT_NE(screen.Find("Lab/Codes/Memory"), nullptr);
    EXPECT_EQ(screen.Find("Lab/Codes/Review"), nullptr);
    // The command is built around an identifier taken from the loaded activities, so it names an
    // instance that exists in this course.
    cloud.SetLabCommand("room7", R"({"$type": "ZestLib.WarpCommand, ZestSchool.Shell", "ActivityName": "Memory", "ActivityID": ")" +
                                     id + R"(", "UnitNumber": 2})");
    testing::internal::CaptureStdout();
    for (int poll = 0; poll < 3; ++poll) {
        // Ten steps of 0.5 move the scene on by five seconds; a round counts only when the backend
        // has recorded a request beyond those seen before it.
        const std::size_t before = cloud.Requests("GET", "/lab/room7/command").size();
        world.Steps(10, 0.5);
        ASSERT_TRUE(world.StepUntil([&] { return cloud.Requests("GET", "/lab/room7/command").size() > before; }, 5, 0));
        // The condition is never true, so this call runs to its limit of 0.3 and its result is
        // ignored.
        world.StepUntil([] { return false; }, 0.3, 0);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("warp: Memory unit 2\n"), std::string::npos) << out;
    // Equal first and last positions mean a single warp line over all three polls. The check above
    // is needed too, since two failed searches would also compare equal.
    EXPECT_EQ(out.find("warp: "), out.rfind("warp: ")) << out;
    EXPECT_EQ(Text("Lab/Command"), "Launch Memory , Unit 2");
}
