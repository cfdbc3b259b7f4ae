// The demo overlay: one instance, its two lines, its accessor; and the teacher-menu condition.
#include "shell/demonav/DemoNav.h"
#include "shell/teacher/TeacherMenuCondition.h"

#include "learning/progress/ApplicationContextManager.h"
#include "learning/session/StudentSessionManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include "support/TestWorld.h"

#include "shell/ShellFixture.h"

#include <gtest/gtest.h>

using ZestLib::DemoNav;
using ZestLib::DemoNavAccessor;
using ZestLib::SimpleLocationContext;

namespace {

// Checks the demo overlay as a single shared instance: an accessor passes the hidden flag to
// whichever overlay exists, a second overlay is rejected, and the two location lines come from a
// context component on a chosen object. The other tests cover when the overlay is unlocked and a
// condition that watches the context stack. The overlay, the sessions and the context stack are
// reached through static instances, so each test starts with a fresh TestWorld.
TEST(DemoNavOverlay, OneInstanceTwoLinesAndTheAccessor) {
    testing_support::TestWorld world;
    DemoNavAccessor* accessor = world.Create("Accessor")->AddComponent<DemoNavAccessor>();
    accessor->SetIsHidden(true); // no overlay: ignored
    EXPECT_FALSE(accessor->IsHidden());

    DemoNav* nav = world.Create("Demo Nav")->AddComponent<DemoNav>();
    ASSERT_EQ(DemoNav::Instance(), nav);
    DemoNav* second = world.Create("Demo Nav 2")->AddComponent<DemoNav>();
    world.Step();
    EXPECT_EQ(DemoNav::Instance(), nav);
    // Only the component is removed; the object it sat on stays. It is looked up again by name
    // because second may point to a destroyed component, and the message prints just its address.
    EXPECT_EQ(world->FindObject("Demo Nav 2")->GetComponent<DemoNav>(), nullptr) << second;
    const auto log = world.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().message, DemoNav::SecondInstanceMessage);
    EXPECT_EQ(log.back().type, engine::LogType::Error);
    world.ClearLog();

    EXPECT_EQ(nav->LocationInfo1(), "");
    engine::SceneObject* place = world.Create("Place");
    auto* context = place->AddComponent<SimpleLocationContext>();
    nav->SetLocationContext(place);
    const struct {
        // The second line is dropped when it equals the first without regard to case, so "Road"
        // with "ROAD" shows one line, while "Unit 2" with "Games" shows both.
        const char *first, *second, *shownFirst, *shownSecond;
    } cases[] = {{"Unit 2", "Games", "Unit 2", "Games"}, {"Road", "ROAD", "Road", ""}, {"Road", "", "Road", ""}};
    for (const auto& c : cases) {
        // The context is changed in place and not set again, so the lines must be read from it at
        // each call.
        context->description1 = c.first;
        context->description2 = c.second;
        EXPECT_EQ(nav->LocationInfo1(), c.shownFirst);
        EXPECT_EQ(nav->LocationInfo2(), c.shownSecond) << c.second;
    }
    // An object without a location context gives empty lines; the "Road" of the previous context
    // must not remain.
    nav->SetLocationContext(world.Create("Nowhere"));
    EXPECT_EQ(nav->LocationInfo1(), "");

    // The same accessor that ignored this call before the overlay existed now reaches it, so it
    // looks the instance up at each use.
    accessor->SetIsHidden(true);
    EXPECT_TRUE(nav->IsHidden);
    EXPECT_TRUE(accessor->IsHidden());
    // Destroying the owner must clear the static instance, or later callers would get a dangling
    // pointer.
    world->DestroyImmediate(nav->Owner());
    EXPECT_EQ(DemoNav::Instance(), nullptr);
}

TEST(DemoNavOverlay, UnlockedOnlyInADemoSession) {
    testing_support::TestWorld world;
    SetSetting("course", "demoCourseName", "demo");
    EXPECT_FALSE(DemoNav::IsUnlocked());
    ZestLib::StudentSessionManager::Instance()->CreateDemoSession("Bobby", "demo");
    EXPECT_TRUE(DemoNav::IsUnlocked());
    // A demo session alone is not enough: its course name has to match the configured "demo", and
    // "room9" does not.
    ZestLib::StudentSessionManager::Instance()->CreateDemoSession("Bobby", "room9");
    EXPECT_FALSE(DemoNav::IsUnlocked());
}

TEST(TeacherMenuConditionTest, FollowsTheContextStack) {
    testing_support::TestWorld world;
    auto* is = world.Create("a")->AddComponent<ZestLib::TeacherMenuCondition>();
    auto* isNot = world.Create("b")->AddComponent<ZestLib::TeacherMenuCondition>();
    // This is set before Begin, which names the owner according to it.
    isNot->convertNot = true;
    is->Begin();
    isNot->Begin();
    EXPECT_EQ(is->Owner()->Name(), "IsTeacherMenu");
    EXPECT_EQ(isNot->Owner()->Name(), "IsNotTeacherMenu");
    EXPECT_FALSE(is->IsMet());
    EXPECT_TRUE(isNot->IsMet());
    // Both answers flip without a step in between, so the condition reads the context stack when
    // it is asked.
    ZestLib::ApplicationContextManager::Instance()->PushContext("Teacher Menu");
    EXPECT_TRUE(is->IsMet());
    EXPECT_FALSE(isNot->IsMet());
}

} // namespace
