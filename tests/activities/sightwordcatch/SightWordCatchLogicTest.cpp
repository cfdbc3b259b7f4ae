// Rudi and three leaves on a small scene, driven with a fixed time step as the activity's scene calls it.
#include "activities/sightwordcatch/SightWordCatchLogic.h"

#include "behaviours/tweens/TweenToTarget.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using engine::SceneObject;
using State = SightWordCatchLogic::RudiState;

namespace {

// Tests how correct answers become a queue of leaves that Rudi flies to and chews one after
// another. Each test hands leaves to AddToLeafList, which counts the answer and sends an idle Rudi
// off at once; stepping the world then carries him through flight and chewing to the next leaf.
// The two events are counted by listeners, and the animator's "RudiState" shows which way he flew.
struct Scene {
    testing_support::TestWorld w;
    SightWordCatchLogic* logic = nullptr;
    SceneObject* rudi = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<SceneObject*> leaves;
    int satisfied = 0, finished = 0;
    /// "RudiState" each time it changed, read once a frame.
    std::vector<int> states;

    Scene() {
        rudi = w.Create("Rudi");
        animator = rudi->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(engine::AnimatorController::FromJson(
            R"({"name": "Rudi", "parameters": [{"name": "RudiState", "type": "Int"}], "states": [{"name": "Idle", "length": 1}]})"));
        auto* tween = rudi->AddComponent<Tessel::Tidbits::TweenToTarget>();
        // The flight is set up to change Rudi's world position only, since the leaves are compared
        // with him in world space and his size is handled by other calls.
        tween->moveLocal = false;
        tween->changeScale = false;
        tween->changeRotation = false;
        // The places make the first three flights go left, right and left; the fourth leaf is
        // there for an answer beyond the three that are eaten.
        for (float x : {-3.0f, 2.0f, 0.0f, 4.0f}) {
            auto* leaf = w.Create("Leaf");
            leaf->GetTransform()->SetPosition({x, 2, 0});
            leaves.push_back(leaf);
        }
        logic = w.Create("Logic")->AddComponent<SightWordCatchLogic>();
        logic->RudiAnim = animator;
        logic->onQuestionSatisfied.AddListener([this] { ++satisfied; });
        logic->onEatingFinished.AddListener([this] { ++finished; });
        w.Step();
    }

    void Watch(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Read before the step, so a state set before Watch was called is recorded too.
            // Repeats are dropped, which leaves only the changes.
            const int s = animator->GetInteger("RudiState");
            if (states.empty() || states.back() != s) states.push_back(s);
            w.Step();
        }
    }
};

} // namespace

TEST(SightWordCatchLogic, FourAnswersSatisfyTwiceAndThreeLeavesAreEatenInTurn) {
    Scene s;
    for (auto* leaf : s.leaves) s.logic->AddToLeafList(leaf->GetTransform());
    EXPECT_EQ(s.satisfied, 2); // the third and the fourth answer
    s.Watch(300);
    EXPECT_EQ(s.logic->LeavesEaten(), 3);
    // Although the question was satisfied twice, eating ends once, after the third leaf.
    EXPECT_EQ(s.finished, 1);
    EXPECT_EQ(s.logic->State(), State::Idle);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(s.leaves[static_cast<std::size_t>(i)]->GetTransform()->LocalScale().x, 0) << i;
    EXPECT_FLOAT_EQ(s.leaves[3]->GetTransform()->LocalScale().x, 1); // the fourth was never queued
    // Left to -3, right to 2 (from -3), left to 0 (from 2), each flight followed by chewing; Rudi is Idle
    // between leaves only within the frame the next flight starts in.
    EXPECT_EQ(s.states, (std::vector<int>{1, 3, 2, 3, 1, 3, 0}));
    // Rudi stays at the last leaf eaten, the one at x 0.
    EXPECT_NEAR(s.rudi->GetTransform()->Position().x, 0, 1e-4);
}

TEST(SightWordCatchLogic, ALeafLevelWithRudiMakesHimFlyRight) {
    Scene s;
    // Same x as Rudi, so neither side applies and the tie must go to the right.
    s.leaves[2]->GetTransform()->SetPosition({0, 3, 0});
    s.logic->AddToLeafList(s.leaves[2]->GetTransform());
    EXPECT_EQ(s.logic->State(), State::FlyRight);
    EXPECT_EQ(s.animator->GetInteger("RudiState"), 2);
}

TEST(SightWordCatchLogic, ChewingEndsEvenWhenTheLeafIsDestroyed) {
    Scene s;
    s.logic->AddToLeafList(s.leaves[0]->GetTransform());
    s.logic->AddToLeafList(s.leaves[1]->GetTransform());
    ASSERT_TRUE(s.w.StepUntil([&] { return s.logic->State() == State::Chewing; }));
    // Destroyed in the middle of chewing: the leaf must still count as eaten and the queue must go
    // on to the second one, or Rudi would be stuck.
    s.w->Destroy(s.leaves[0]);
    ASSERT_TRUE(s.w.StepUntil([&] { return s.logic->LeavesEaten() == 2; }));
    // Two leaves are not the three that end the eating.
    EXPECT_EQ(s.finished, 0);
}

TEST(SightWordCatchLogic, ResetCountersStartsANewQuestionAndRudiComesBackToFullSize) {
    Scene s;
    for (int i = 0; i < 3; ++i) s.logic->AddToLeafList(s.leaves[static_cast<std::size_t>(i)]->GetTransform());
    ASSERT_TRUE(s.w.StepUntil([&] { return s.finished == 1; }));
    // Without the reset the next answer would be the fourth and satisfy the question again; with
    // it the count starts over at 1.
    s.logic->ResetCounters();
    s.logic->ScaleRudi(0.5f);
    s.w.Steps(30);
    EXPECT_FLOAT_EQ(s.rudi->GetTransform()->LocalScale().x, 0.5f);
    auto* origin = s.w.Create("Origin");
    origin->GetTransform()->SetPosition({1, -1, 0});
    // Moving to the centre also brings the scale back from 0.5 to 1.
    s.logic->MoveRudiToCenter(origin->GetTransform());
    s.w.Steps(60);
    EXPECT_NEAR(s.rudi->GetTransform()->Position().y, -1, 1e-4);
    EXPECT_FLOAT_EQ(s.rudi->GetTransform()->LocalScale().x, 1);
    s.logic->AddToLeafList(s.leaves[3]->GetTransform());
    EXPECT_EQ(s.logic->CorrectCount(), 1);
    EXPECT_EQ(s.satisfied, 1);
    // The leaf at x 4 lies to the right of Rudi, who now waits at x 1.
    EXPECT_EQ(s.logic->State(), State::FlyRight);
}
