// Counting as a session plays it: the template launched with a unit of the course, the cards grown in and
// lit in turn, a wrong card and then the counted one tapped, until its task "Finished".
#include "activities/counting/CountingLogic.h"

#include "support/ActivityHarness.h"

#include "foundation/values/IntValue.h"

#include "engine/camera/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Play : testing_support::ActivityHarness {
    CountingLogic* logic = nullptr;

    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        if (!Launch("Counting", unit)) return false;
        logic = Find("Logic")->GetComponent<CountingLogic>();
        return logic != nullptr;
    }
    int ShownItems() const {
        int shown = 0;
        for (int i = 1; i <= 6; ++i) shown += Find("Items/Item " + std::to_string(i))->GetComponent<engine::SpriteRenderer>()->Enabled() ? 1 : 0;
        return shown;
    }
};

} // namespace

TEST(CountingPlay, ThreeApplesAreCountedAndTheThreeCardTapped) {
    Play p;
    ASSERT_TRUE(p.Start(1));
    p.world().Steps(60);
    EXPECT_EQ(p.ShownItems(), 3);
    EXPECT_NE(p.Find("Cards/Card 3/Finger"), nullptr) << "the finger sits on the counted card";
    EXPECT_EQ(p.Find("Cards/Card 4/Finger"), nullptr);
    EXPECT_NEAR(p.Find("Cards/Card 5")->GetTransform()->LocalScale().x, 1, 1e-4);
    p.world().Steps(60 * 5); // the cards light in turn, then they can be tapped
    EXPECT_TRUE(p.logic->IsShow());
    p.Tap(p.Find("Cards/Card 4"));
    p.world().Steps(40);
    EXPECT_EQ(p.Find("Values/CorrectTimes")->GetComponent<ZestLib::IntValue>()->value, 0);
    EXPECT_FALSE(p.Finished());
    p.Tap(p.Find("Cards/Card 3"));
    p.world().Steps(2);
    EXPECT_EQ(p.Find("Values/CorrectTimes")->GetComponent<ZestLib::IntValue>()->value, 1);
    for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    ASSERT_TRUE(p.StepUntilFinished());
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}
