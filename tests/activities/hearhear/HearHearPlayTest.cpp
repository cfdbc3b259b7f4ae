// Hear Hear as a session plays it: the spider lifts the three cards one at a time on its thread, the
// word is spoken, and the child taps cards until the right one.
#include "activities/hearhear/HearHearCardLogic.h"
#include "activities/hearhear/HearHearLogic.h"

#include "support/ActivityHarness.h"

#include "widgets/clickables/Clickable.h"

#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

using engine::SceneObject;

namespace {

struct Play : testing_support::ActivityHarness {
    SceneObject* Card(int n) const { return Find("Answers/Slot " + std::to_string(n) + "/Card"); }
    engine::Animator* Animator(int n) const { return Card(n)->GetComponent<engine::Animator>(); }
    void ExpectNoErrors() {
        for (const auto& e : world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    }
};

TEST(HearHearPlay, TheSpiderLiftsTheCardsAndTheRightOneEndsIt) {
    Play p;
    ASSERT_TRUE(p.Launch("HearHear", 1));
    // The cards stand still until the spider comes.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(p.Animator(n)->RuntimeAnimatorController(), nullptr) << n;
    EXPECT_FALSE(p.Card(1)->GetComponent<ZestLib::Clickable>()->Enabled());
    // The intro timeline raises the answer row from below the screen.
    p.world().Step();
    EXPECT_LT(p.Find("Answers")->GetTransform()->LocalPosition().y, -3);
    p.world().Steps(75);
    EXPECT_NEAR(p.Find("Answers")->GetTransform()->LocalPosition().y, 0, 0.05);

    // Each card is lifted in turn; the thread runs from its anchor to the spider.
    auto* line = p.Find("Web")->GetComponent<engine::LineRenderer>();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(p.world().StepUntil([&] { return p.Animator(n)->RuntimeAnimatorController() != nullptr; }, 10));
        if (n < 3) {
            EXPECT_EQ(p.Animator(n + 1)->RuntimeAnimatorController(), nullptr);
        }
        p.world().Steps(30);
        EXPECT_GT(p.Card(n)->GetTransform()->LocalPosition().y, 0.2f);
        EXPECT_EQ(line->GetPosition(0), p.Find("Web/Anchor")->GetTransform()->Position());
        // Within the spider's last step: the tweens move it after the frame's late updates.
        EXPECT_LT((line->GetPosition(1) - p.Find("Web/Spider/Butt")->GetTransform()->Position()).Magnitude(), 0.1f);
    }
    ASSERT_TRUE(p.world().StepUntil([&] { return p.Card(1)->GetComponent<ZestLib::Clickable>()->Enabled(); }, 10));

    // "dog" is heard: the cat is wrong and shrinks, the dog is right.
    p.Tap(p.Card(1));
    p.world().Steps(10);
    EXPECT_TRUE(p.Animator(1)->GetCurrentAnimatorStateInfo(0).IsName("Removed"));
    EXPECT_FALSE(p.Finished());
    p.Tap(p.Card(2));
    p.world().Steps(10);
    EXPECT_TRUE(p.Animator(2)->GetCurrentAnimatorStateInfo(0).IsName("Gone"));
    ASSERT_TRUE(p.StepUntilFinished());
    p.ExpectNoErrors();
}

} // namespace
