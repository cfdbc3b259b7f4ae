// The demo overlay from the first scene on: it outlives the scene loads and tells where a demo session is.
// (Main is left out: its session check would take the demo session to a server that does not know it.)
#include "shell/demonav/DemoNav.h"

#include "learning/course/CourseConfigSettings.h"
#include "learning/session/StudentSessionManager.h"

#include "foundation/config/RuntimeInitializers.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/Settings.h"
#include "engine/text/Text.h"

#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoNavOverlayRun, ShowsTheScreenOfADemoSessionAcrossScenes) {
    testing_support::TestWorld world;
    testing_support::FakeCloud cloud;
    cloud.PointAppAtMe();
    std::vector<std::string> loaded;
    world->SceneLoaded.Add([&](engine::Scene* s) { loaded.push_back(s->Name()); });
    ZestLib::RuntimeInitializers::LoadFirstScene(world.world(), "Start");
    // Intro follows Start; the overlay came with Start.
    ASSERT_TRUE(world.StepUntil([&] { return !loaded.empty() && loaded.back() == "Intro"; }, 30));
    ZestLib::DemoNav* nav = ZestLib::DemoNav::Instance();
    ASSERT_NE(nav, nullptr) << "the overlay of Start stays";
    engine::SceneObject* panel = nav->Owner()->Find("Panel");
    world.Steps(2);
    EXPECT_FALSE(panel->ActiveSelf()) << "nobody is in a demo session";

    ZestLib::StudentSessionManager::Instance()->CreateDemoSession("Bobby", ZestLib::CourseConfigSettings::DemoCourseName());
    ASSERT_TRUE(world->LoadScene("ReviewMode"));
    ASSERT_TRUE(world.StepUntil([&] { return loaded.back() == "ReviewMode"; }));
    world.Steps(3);
    EXPECT_EQ(ZestLib::DemoNav::Instance(), nav);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->Find("Line 1")->GetComponent<engine::Text>()->GetText(), "Review Mode");
    EXPECT_EQ(panel->Find("Line 2")->GetComponent<engine::Text>()->GetText(), "");
    // The service does not know a demo session: when its session check answers in time the session is
    // marked expired. That is the session manager's business, not the overlay's.
    for (const auto& e : world.Log()) {
        if (e.message == "The session has expired, returning to login.") continue;
        EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    }
}

} // namespace
