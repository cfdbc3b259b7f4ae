// The app's first scenes played headless as it starts them: Start, Intro after the media check, Main after
// the intro's two seconds, and Main's release check with its update button.
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/storage/Settings.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "foundation/config/RuntimeInitializers.h"
#include "shell/startup/BuildInfoUI.h"

#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::FakeCloud;
using testing_support::TestWorld;

namespace {

// Plays the app's opening scenes against a fake backend and checks what they leave in the world,
// the log and the recorded requests. SetUp points the app at the backend before a scene loads and
// subscribes to scene loads, so `loaded` keeps the scene names in load order. Start drives that
// chain as far as Main; the intro test stops at Intro instead. Expected version and package texts
// are read from the platform facts, so they follow the build under test.
class StartUpTest : public ::testing::Test {
protected:
    TestWorld world;
    FakeCloud cloud;
    std::vector<std::string> loaded;

    void SetUp() override {
        cloud.PointAppAtMe();
        world->SceneLoaded.Add([this](engine::Scene* s) { loaded.push_back(s->Name()); });
    }

    // Steps the world until the newest entry of `loaded` is "Main", and fails once the limit of 30
    // runs out. The list must not be empty before back() is called, hence the first half of the
    // condition.
    void Start() {
        ZestLib::RuntimeInitializers::LoadFirstScene(world.world(), engine::Settings::String("startScene", "Start"));
        ASSERT_TRUE(world.StepUntil([&] { return !loaded.empty() && loaded.back() == "Main"; }, 30));
    }
};

TEST_F(StartUpTest, StartThenIntroThenMain) {
    Start();
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start", "Intro", "Main"}));
    world.Steps(2);
    // Main's desktop check ran and, with no updater folder in the settings, did nothing more.
    EXPECT_EQ(world.CountLog(engine::LogType::Verbose, "No updater folder is set"), 1);
    EXPECT_EQ(world->FindObject("DesktopUpdateButton"), nullptr);
    EXPECT_EQ(world.CountLog(engine::LogType::Exception), 0);
}

TEST_F(StartUpTest, IntroShowsTheBuildFactsForItsTwoSeconds) {
    ZestLib::RuntimeInitializers::LoadFirstScene(world.world(), "Start");
    ASSERT_TRUE(world.StepUntil([&] { return !loaded.empty() && loaded.back() == "Intro"; }));
    world.Steps(3);
    auto* info = world->FindObjectOfType<BuildInfoUI>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->version, engine::Platform::Facts().versionText);
    EXPECT_EQ(info->commit, std::string(engine::BuildFacts::Commit()));
    engine::SceneObject* version = world->FindObject("Version");
    ASSERT_NE(version, nullptr);
    ASSERT_NE(version->GetComponent<engine::Text>(), nullptr);
    EXPECT_EQ(version->GetComponent<engine::Text>()->GetText(), info->version);
    for (const char* picture : {"Lemon", "School"}) {
        engine::SceneObject* o = world->FindObject(picture);
        ASSERT_NE(o, nullptr);
        ASSERT_NE(o->GetComponent<engine::Image>(), nullptr);
        EXPECT_NE(o->GetComponent<engine::Image>()->GetSprite(), nullptr) << picture;
    }
    world.Steps(60); // one second: still the intro
    EXPECT_EQ(loaded.back(), "Intro");
}

TEST_F(StartUpTest, ANewerReleaseShowsTheUpdateButtonThatOpensTheStorePage) {
    // Must be set before Start, because Main asks for the release list as it runs. The entry
    // carries the app's own package identifier, and 99.0.0 is meant to outrank the running
    // version.
    cloud.SetReleaseVersions(engine::Json::array(
        {{{"PackageName", engine::Platform::Facts().packageIdentifier}, {"ReleaseVersionNumber", "99.0.0"}}}));
    // The full settings are copied, changed in one key and put back whole, so the other keys keep
    // their values.
    auto all = engine::Settings::All();
    all["store"]["address"] = "https://store.invalid";
    engine::Settings::Use(all);
    std::vector<std::vector<std::string>> opened;
    // Records the argument list of a launch in place of opening anything. It holds `opened` by
    // reference.
    engine::Platform::SetLauncher([&](const engine::Platform::Launch& l) {
        opened.push_back(l.argv);
        return true;
    });
    Start();
    engine::SceneObject* button = nullptr;
    ASSERT_TRUE(world.StepUntil([&] {
        // Finding the button is not enough: it must also be active through its parents. The
        // pointer is kept for the tap below.
        button = world->FindObject("UpdateButton");
        return button && button->ActiveInHierarchy();
    }));
    EXPECT_EQ(cloud.Requests("GET", "/clients").size(), 1u);

    world.Step(); // lay the canvas out
    ASSERT_TRUE(world.Tap(button));
    ASSERT_EQ(opened.size(), 1u);
    // Argument 1 is the page: the store address set above, the fixed path, then the package
    // identifier.
    EXPECT_EQ(opened[0][1], "https://store.invalid/store/apps/details?id=" + engine::Platform::Facts().packageIdentifier);
}

} // namespace
