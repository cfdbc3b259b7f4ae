// Hear Hear's pieces on small scenes made in code: cards that stand still until lifted, the lift given
// once, the card container, the swing on the spider's touch and the thread that follows both ends.
#include "activities/hearhear/HearHearAnswerContainerLogic.h"
#include "activities/hearhear/HearHearCardLogic.h"
#include "activities/hearhear/HearHearLogic.h"
#include "activities/hearhear/WebSlingShot.h"

#include "widgets/clickables/Clickable.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/transform/Transform.h"

#include "activities/TriggerController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::SceneObject;

namespace {

// Three cards under one HearHearLogic. `listed` decides whether they are entered in cardsAnimators
// or left for the logic to find among its children.
struct Cards {
    testing_support::TestWorld w;
    // The cards begin with a real controller, so finding none after the first frame proves that
    // the logic took it away.
    std::shared_ptr<const engine::AnimatorController> idle = activities_test::TriggerController({"Idle"});
    std::shared_ptr<const engine::AnimatorController> lift = activities_test::TriggerController({"Lift", "Remove Card", "Remove Correct Card", "Ziredov Swing"});
    HearHearLogic* logic = nullptr;
    std::vector<engine::Animator*> animators;

    explicit Cards(bool listed) {
        SceneObject* root = w.Create("Hear Hear");
        logic = root->AddComponent<HearHearLogic>();
        // Despite its name, this field holds the animator controller that a card is given when it
        // is lifted.
        logic->cardPlayableDirector = lift;
        for (int i = 0; i < 3; ++i) {
            auto* animator = w.Create("Card " + std::to_string(i), root)->AddComponent<engine::Animator>();
            animator->SetRuntimeAnimatorController(idle);
            animators.push_back(animator);
            if (listed) logic->cardsAnimators.emplace_back(animator);
        }
        // The logic was added before its cards existed; this frame lets it collect them and take
        // their controllers away, so each test begins with still cards.
        w.Step();
    }
};

TEST(HearHear, CardsStandStillFromTheStartListedOrFoundBelow) {
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        Cards c(listed);
        for (auto* a : c.animators) EXPECT_EQ(a->RuntimeAnimatorController(), nullptr);
        // Both ways must end with three entries: a listed card is not added a second time, and an
        // unlisted one is found.
        EXPECT_EQ(c.logic->cardsAnimators.size(), 3u);
    }
}

TEST(HearHear, ALiftIsGivenOnceUntilTheControllersAreClearedAgain) {
    Cards c(true);
    engine::Animator* card = c.animators[1];
    c.logic->LiftCard(card);
    EXPECT_EQ(card->RuntimeAnimatorController(), c.lift);
    EXPECT_TRUE(card->GetBool("Lift"));
    // The trigger is cleared by hand, with no frame in between, so that a second lift would show
    // by setting it again.
    card->ResetTrigger("Lift");
    c.logic->LiftCard(card); // already lifted: nothing
    EXPECT_FALSE(card->GetBool("Lift"));
    EXPECT_EQ(c.animators[0]->RuntimeAnimatorController(), nullptr);

    // The controller itself marks a card as lifted: LiftCard does nothing while the card has it,
    // and taking it away makes the card ready for another lift.
    card->SetRuntimeAnimatorController(nullptr);
    c.logic->LiftCard(card);
    EXPECT_TRUE(card->GetBool("Lift"));
    EXPECT_EQ(c.w.CountLog(engine::LogType::Error), 0);
}

TEST(HearHear, ALiftWithoutACardOrAControllerIsLoggedAndDoesNothing) {
    Cards c(true);
    // Each of the two calls, one without a card and one without a controller, logs one error,
    // which makes the total of 2 below.
    c.logic->LiftCard(nullptr);
    c.logic->cardPlayableDirector = nullptr;
    c.logic->LiftCard(c.animators[0]);
    EXPECT_EQ(c.animators[0]->RuntimeAnimatorController(), nullptr);
    EXPECT_EQ(c.w.CountLog(engine::LogType::Error, "HearHearLogic"), 2);
}

TEST(HearHear, TheIntroTimelineIsSwitchedByActiveTimeLine) {
    Cards c(true);
    auto* director = c.w.Create("Intro")->AddComponent<engine::PlayableDirector>();
    c.logic->HearHearIntroAnimationTimeLine = director;
    // Switching off comes first, so that the call with true has a change to make.
    c.logic->ActiveTimeLine(false);
    EXPECT_FALSE(director->Enabled());
    c.logic->ActiveTimeLine(true);
    EXPECT_TRUE(director->Enabled());
}

TEST(HearHear, TheContainerSwitchesEveryCardAndRemovesThemAll) {
    testing_support::TestWorld w;
    auto controller = activities_test::TriggerController({"Remove Correct Card"});
    SceneObject* holder = w.Create("Answers");
    auto* container = holder->AddComponent<HearHearAnswerContainerLogic>();
    std::vector<ZestLib::Clickable*> clickables;
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 3; ++i) {
        // Each card sits in a slot of its own, two levels below the container, so looking only at
        // direct children would miss them all.
        SceneObject* card = w.Create("Card " + std::to_string(i), w.Create("Slot " + std::to_string(i), holder));
        clickables.push_back(card->AddComponent<ZestLib::Clickable>());
        auto* logic = card->AddComponent<HearHearCardLogic>();
        logic->animator = card->AddComponent<engine::Animator>();
        logic->animator->SetRuntimeAnimatorController(controller);
        animators.push_back(logic->animator.Get());
        // Switched off only after its components are in place; the container must reach this card
        // in all three operations.
        if (i == 2) card->SetActive(false); // inactive cards too
    }
    container->DeactivateCards();
    for (auto* c : clickables) EXPECT_FALSE(c->Enabled());
    container->ActivateCards();
    for (auto* c : clickables) EXPECT_TRUE(c->Enabled());
    // Despite its name, this sets the trigger on every card below the container, not on one chosen
    // card.
    container->RemoveCorrectAnswer();
    for (auto* a : animators) EXPECT_TRUE(a->GetBool("Remove Correct Card"));
}

TEST(HearHear, TheSpidersTouchSwingsACard) {
    testing_support::TestWorld w;
    SceneObject* card = w.Create("Card");
    card->GetTransform()->SetPosition({2, 0, 0});
    // The card's collider is a trigger, so the spider passes into it and is noticed without being
    // pushed away.
    card->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    auto* logic = card->AddComponent<HearHearCardLogic>();
    logic->animator = card->AddComponent<engine::Animator>();
    logic->animator->SetRuntimeAnimatorController(activities_test::TriggerController({"Ziredov Swing", "Remove Card"}));

    SceneObject* spider = w.Create("Spider");
    // The spider carries the body and is moved by the test; being kinematic, it does not fall
    // while it waits.
    auto* body = spider->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    spider->AddComponent<engine::BoxCollider2D>();
    // A few frames with the spider at the origin, two units from the card, show that the card does
    // not swing without a touch.
    w.Steps(5);
    EXPECT_FALSE(logic->animator->GetBool("Ziredov Swing"));
    // The spider moves 0.1 a frame and would reach the card's centre at x = 2 on the twentieth.
    // The loop ends at the first frame that sets the trigger, before later frames could use it up.
    for (int i = 1; i <= 20 && !logic->animator->GetBool("Ziredov Swing"); ++i) {
        body->MovePosition({0.1f * static_cast<float>(i), 0});
        w.Step();
    }
    EXPECT_TRUE(logic->animator->GetBool("Ziredov Swing"));
    logic->RemoveAnswer();
    EXPECT_TRUE(logic->animator->GetBool("Remove Card"));
}

TEST(HearHear, TheThreadFollowsTheAnchorAndTheSpiderEachFrame) {
    testing_support::TestWorld w;
    SceneObject* web = w.Create("Web");
    auto* sling = web->AddComponent<WebSlingShot>();
    auto* line = web->AddComponent<engine::LineRenderer>();
    // The line's points are compared with world positions below, so the line must keep them in
    // world space.
    line->SetUseWorldSpace(true);
    SceneObject* anchor = w.Create("Anchor", w.Create("Branch"));
    // The anchor hangs under a raised branch, so its local and world positions differ and a thread
    // drawn from the local one would fail. In frame 4 the anchor is at (2, 4) and the spider at
    // (4, -0.5).
    anchor->GetTransform()->Parent()->SetPosition({0, 4, 0});
    SceneObject* spider = w.Create("Spider Butt");
    sling->Anchor = anchor->GetTransform();
    sling->SpiderButt = spider->GetTransform();
    sling->LineRenderer = line;
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        spider->GetTransform()->SetPosition({static_cast<float>(frame), 1.5f - static_cast<float>(frame) * 0.5f, 0});
        anchor->GetTransform()->SetLocalPosition({0.5f * static_cast<float>(frame), 0, 0});
        w.Step();
        // Stops the test here if there are not two points, because the next lines read both.
        ASSERT_EQ(line->PositionCount(), 2);
        EXPECT_EQ(line->GetPosition(0), anchor->GetTransform()->Position());
        EXPECT_EQ(line->GetPosition(1), spider->GetTransform()->Position());
    }
}

} // namespace
