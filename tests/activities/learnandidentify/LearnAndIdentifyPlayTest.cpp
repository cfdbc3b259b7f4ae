// Learn and Identify as a session plays it: the template launched with a unit of the course, played by the
// pointer as a child would, until its task "Finished" and the completion reaching the service.
#include "activities/learnandidentify/LearnAndIdentifyLogic.h"

#include "support/ActivityHarness.h"

#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector3;

namespace {

struct Play : testing_support::ActivityHarness {
    LearnAndIdentifyLogic* logic = nullptr;
    std::vector<std::string> heard;

    /// Launches the unit on a wide screen and waits for the cards.
    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        if (!Launch("LearnAndIdentify", unit)) return false;
        logic = Find("Logic")->GetComponent<LearnAndIdentifyLogic>();
        logic->dragOffOnTargetEvent.AddListener([this](const std::string& word) { heard.push_back("+" + word); });
        logic->dragOffEvent.AddListener([this](const std::string& word) { heard.push_back("-" + word); });
        return world().StepUntil([&] { return logic->DragItemCount() > 0 && Card(logic->_correctSkillConceptStr[0]); }, 10);
    }
    SceneObject* Card(const std::string& word) const {
        for (auto& c : Find("Cards")->Children())
            if (c->ActiveSelf() && c->Find("SkillConcept")->GetComponent<ZestLib::StringValue>()->value == word) return c.get();
        return nullptr;
    }
    Vector3 Mouth() const { return logic->currentAnimator->Owner()->Find("DropTarget")->GetTransform()->Position(); }
    void ExpectNoErrors() {
        for (const auto& e : world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    }
};

} // namespace

TEST(LearnAndIdentifyPlay, TheFoodUnitIsPlayedByFeedingTheHungryFace) {
    Play p;
    ASSERT_TRUE(p.Start(1));
    SceneObject* face = p.logic->currentAnimator->Owner();
    EXPECT_EQ(face->Name(), "Face");
    EXPECT_TRUE(face->ActiveInHierarchy());
    EXPECT_EQ(p.logic->DragItemCount(), 3);

    // A wrong card goes back grey and stays.
    SceneObject* ball = p.Card("ball");
    ASSERT_NE(ball, nullptr);
    const Vector3 home = ball->GetTransform()->Position();
    p.Drag(ball, p.Mouth());
    EXPECT_EQ(p.heard, std::vector<std::string>{"-ball"});
    p.world().Steps(40);
    EXPECT_NEAR((ball->GetTransform()->Position() - home).Magnitude(), 0, 1e-3f);
    EXPECT_EQ(ball->Find("Image")->GetComponent<engine::SpriteRenderer>()->GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1));

    // A card let go away from the face slides home without a word.
    SceneObject* apple = p.Card("apple");
    const Vector3 appleHome = apple->GetTransform()->Position();
    p.Drag(apple, {3, 3, 0});
    p.world().Steps(40);
    EXPECT_NEAR((apple->GetTransform()->Position() - appleHome).Magnitude(), 0, 1e-3f);
    EXPECT_EQ(p.heard.size(), 1u);

    // Each correct card joins the face, which eats it.
    for (const char* word : {"apple", "banana", "bread"}) {
        SCOPED_TRACE(word);
        SceneObject* card = p.Card(word);
        ASSERT_NE(card, nullptr);
        p.Drag(card, p.Mouth());
        EXPECT_EQ(p.heard.back(), std::string("+") + word);
        EXPECT_EQ(card->GetTransform()->Parent(), p.logic->_aniTargetDragCardTrans.Get());
        EXPECT_TRUE(p.logic->currentAnimator->GetCurrentAnimatorStateInfo(0).IsName("Eat"));
        p.world().Steps(60); // the eat ends: the card is swallowed and back among the cards
        EXPECT_EQ(card->GetTransform()->Parent()->Owner()->Name(), "Cards");
        EXPECT_LT(card->GetTransform()->LossyScale().x, 0.2f);
        EXPECT_FALSE(p.Finished());
    }
    EXPECT_EQ(p.heard, (std::vector<std::string>{"-ball", "+apple", "+banana", "+bread"}));
    p.ExpectNoErrors();
    ASSERT_TRUE(p.StepUntilFinished());
    EXPECT_EQ(p.Activity(), nullptr);
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}

TEST(LearnAndIdentifyPlay, TheAnimalsUnitShowsTheMonkeyAndAHintWhenLeftAlone) {
    Play p;
    ASSERT_TRUE(p.Start(2));
    EXPECT_EQ(p.logic->currentAnimator->Owner()->Name(), "Monkey");
    ASSERT_NE(p.Card("cow"), nullptr);
    EXPECT_EQ(p.logic->_audioCardsTrans[0]->Parent()->Owner()->Name(), "Set B");

    // Left alone, the child is shown a finger moving from a correct card to the monkey.
    SceneObject* finger = p.Find("Hint/Finger");
    p.world().Steps(5 * 60);
    EXPECT_FALSE(finger->ActiveSelf());
    ASSERT_TRUE(p.world().StepUntil([&] { return finger->ActiveSelf(); }, 10));
    const Vector3 start = finger->GetTransform()->Position();
    bool onACard = false;
    for (const char* word : {"cat", "dog", "cow"})
        onACard = onACard || (p.Card(word)->GetTransform()->Position() - start).Magnitude() < 0.2f;
    EXPECT_TRUE(onACard) << start.x << ", " << start.y;
    p.world().Steps(80);
    EXPECT_FALSE(finger->ActiveSelf());
    EXPECT_NEAR((finger->GetTransform()->Position() - p.Find("Hint/Hint End")->GetTransform()->Position()).Magnitude(), 0, 1e-3f);
    p.ExpectNoErrors();
}
