// By the Numbers as a session plays it: the template launched with a unit of the course, the numbers
// risen to their spots, a wrong number and the three right ones tapped, until its task "Finished".
#include "activities/bythenumbers/ByTheNumbersLogic.h"

#include "support/ActivityHarness.h"

#include "engine/camera/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>

TEST(ByTheNumbersPlay, TheThreeNumbersAskedForAreFoundAndShine) {
    testing_support::ActivityHarness p;
    engine::Screen::SetSize(1600, 900);
    ASSERT_TRUE(p.Launch("ByTheNumbers", 2));
    auto* logic = p.Find("Logic")->GetComponent<ByTheNumbersLogic>();
    ASSERT_NE(logic, nullptr);
    ASSERT_NE(logic->ShownBackground(), nullptr);
    EXPECT_EQ(p.Find("Numbers/Correct2/Number")->GetComponent<engine::TextMesh>()->GetText(), "5");
    p.world().Steps(2 * 60); // three pairs rise
    for (const char* n : {"Correct1", "Correct2", "Correct3", "Other1", "Other2", "Other3"})
        EXPECT_GT(p.Find(std::string("Numbers/") + n)->GetTransform()->Position().y, -4) << n;

    p.Tap(p.Find("Numbers/Other1/Hit"));
    EXPECT_FALSE(p.Find("Numbers/Other1/Hit")->ActiveSelf());
    for (const char* n : {"Correct1", "Correct2", "Correct3"}) {
        p.Tap(p.Find(std::string("Numbers/") + n + "/Hit"));
        p.world().Steps(10);
    }
    EXPECT_EQ(p.Find("Numbers/Correct3/Face")->GetComponent<engine::SpriteRenderer>()->GetColor(), engine::Color(1, 0.85f, 0.2f, 1));
    EXPECT_EQ(p.Find("Numbers/Other2/Face")->GetComponent<engine::SpriteRenderer>()->GetColor(), engine::Color::White());
    for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    ASSERT_TRUE(p.StepUntilFinished());
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}
