// The Main scene's daily usage corner played headless in a student session against the fake cloud: the
// day's counts shown, the limit met after its last activity, and the enforcement toggle.
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Preferences.h"
#include "engine/text/Text.h"
#include "engine/ui/Toggle.h"
#include "hub/usage/DailyUsageManager.h"
#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSession.h"
#include "learning/session/StudentSessionManager.h"

#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using ZestLib::DailyUsageManager;

namespace {

constexpr int kStudent = 61;

// Each test starts in "Main" with a student already in session, so the login screens play no part.
// The cloud is declared before the world, which makes C++ destroy the world first, while the cloud
// it talks to still exists.
class MainDailyUsageTest : public ::testing::Test {
protected:
    testing_support::FakeCloud cloud;
    testing_support::TestWorld world;

    void SetUp() override {
        // The order matters here. The app is pointed at the fake cloud before its configuration is
        // reloaded, and the student and limit are in place before the login. The session is set
        // before "Main" loads, so the scene starts with it.
        cloud.PointAppAtMe();
        ZestLib::ServiceManager::ReloadConfiguration();
        cloud.AddStudent({kStudent, "Mia", "4321"});
        cloud.SetUsageLimit(kStudent, R"({"DailyActivityLimit":2})");
        auto session = ZestLib::ParseStudentSession(cloud.LoginStudent(kStudent), "test session");
        ASSERT_NE(session, nullptr);
        ZestLib::StudentSessionManager::Instance()->SetFromSession(session);
        ASSERT_TRUE(world->LoadScene("Main"));
        // Loading the scene does not wait for the service, so the tests hold back until the log
        // shows both the limits received and an artifact fetch. If either never shows, the log is
        // printed with the failure.
        ASSERT_TRUE(world.StepUntil([&] {
            return world.CountLog(engine::LogType::Log, "Received usage limits") > 0 &&
                   world.CountLog(engine::LogType::Log, "</color>fetching artifact") > 0;
        })) << Dump();
        world.Step();
    }
    std::string Dump() {
        std::string out;
        // Each message is cut to 200 characters to keep a failure readable; substr takes a shorter
        // one whole.
        for (const auto& e : world.Log()) out += e.message.substr(0, 200) + "\n";
        return out;
    }

    // An absent object and an object without a Text both give "<missing>", so a comparison fails
    // with a readable value instead of following a null pointer.
    std::string TextOf(const char* name) {
        engine::SceneObject* o = world->FindObject(name);
        return o && o->GetComponent<engine::Text>() ? o->GetComponent<engine::Text>()->GetText() : "<missing>";
    }
    /// What an activity's scene calls when the activity is over.
    static void CountActivity(DailyUsageManager& manager) {
        // The method is found by name on the manager's runtime type, so renaming it breaks this
        // test only when it runs. A failed lookup returns before the call is made.
        const auto* method = engine::reflect::Registry::RuntimeType(&manager)->FindMethodWithoutParameters("IncreaseFinishedActivityCount");
        ASSERT_NE(method, nullptr);
        engine::reflect::Value self = engine::reflect::Value::FromObject(&manager);
        method->Invoke(self, {});
    }
};

TEST_F(MainDailyUsageTest, TheCornerShowsTheDaysCountsAndTheLimitIsMetAfterItsLastActivity) {
    DailyUsageManager* manager = DailyUsageManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Owner()->Name(), "Daily Usage Manager"); // the scene's own, not a made one
    EXPECT_EQ(TextOf("ActivitiesText"), " Activities played: 0");
    EXPECT_EQ(TextOf("TimeText"), " Time played: 00:00");

    manager->StartTimer();
    // 100 steps of 1/30 s make about 3.33 s, which the corner shows in whole seconds as 00:03.
    world.Steps(100, 1.0 / 30); // over three seconds in the activity
    manager->StopTimer();
    CountActivity(*manager);
    world.Step();
    EXPECT_EQ(TextOf("ActivitiesText"), " Activities played: 1");
    EXPECT_EQ(TextOf("TimeText"), " Time played: 00:03");
    // One activity of the two allowed: the limit is met when the count reaches 2, not before.
    EXPECT_FALSE(manager->IsUsageMet());

    CountActivity(*manager);
    world.Step();
    EXPECT_EQ(TextOf("ActivitiesText"), " Activities played: 2");
    EXPECT_TRUE(manager->IsUsageMet());
    // The day's record reached the server.
    EXPECT_TRUE(world.StepUntil([&] {
        // The artifact can be absent until the write arrives, so the text is checked before it is
        // parsed and the wait goes on.
        const auto text = cloud.Artifact(kStudent, std::string(DailyUsageManager::kDailyUsageArtifact));
        return text && engine::Json::parse(*text)["RegularModeActivitiesCompletedToday"] == 2;
    }));
    EXPECT_EQ(world.CountLog(engine::LogType::Exception), 0);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "usage"), 0);
    EXPECT_EQ(world.CountLog(engine::LogType::Error, "DailyUsage"), 0);
}

TEST_F(MainDailyUsageTest, TheToggleTurnsTheLimitsOffAndOnAndIsStored) {
    DailyUsageManager* manager = DailyUsageManager::Instance();
    engine::SceneObject* toggle = world->FindObject("EnforceToggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->GetComponent<engine::Toggle>()->IsOn());
    // Two activities reach the limit of 2 first, so from here on only the toggle can change the
    // answer of IsUsageMet.
    CountActivity(*manager);
    CountActivity(*manager);
    EXPECT_TRUE(manager->IsUsageMet());

    ASSERT_TRUE(world.Tap(toggle));
    world.Step();
    EXPECT_FALSE(manager->IsSettingEnabled());
    EXPECT_FALSE(manager->IsUsageMet());
    engine::Preferences::Reload();
    // The fallback of 1 differs from the expected 0, so a preference that was never stored fails
    // here.
    EXPECT_EQ(engine::Preferences::GetInt(DailyUsageManager::EnforceDailyUsageLimitsPref, 1), 0);

    // No activity is counted between the taps: the limit is met again at once because the count of
    // 2 was kept while enforcement was off.
    ASSERT_TRUE(world.Tap(toggle));
    world.Step();
    EXPECT_TRUE(manager->IsSettingEnabled());
    EXPECT_TRUE(manager->IsUsageMet());
}

} // namespace
