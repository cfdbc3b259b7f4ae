// The "LearnAndIdentify" template with the demo course's food unit, played by the pointer as a child would.
#include "activities/learnandidentify/LearnAndIdentifyLogic.h"

#include "widgets/WidgetWorld.h"

#include "widgets/drag/DragAndDrop.h"

#include "scripting/conditions/Task.h"
#include "scripting/statemachine/StateMachine.h"

#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/reflect/Json.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector3;

namespace {

/// The Arguments of a unit of the named activity in a course of the pack.
engine::Json UnitArguments(const char* course, const char* code, int number) {
    const auto text = engine::Files::ReadText(engine::Folders::Content() / "Resources" / (std::string(course) + ".json"));
    const auto json = engine::ParseOutsideJson(text.value_or(""), course);
    for (const auto& section : json["Sections"])
        for (const auto& activity : section["Activities"])
            if (activity["InteractionCode"] == code)
                for (const auto& unit : activity["Units"])
                    if (unit["Number"] == number) return unit["Arguments"];
    return nullptr;
}

// The main camera as in "Main" (10 units high) on a wide screen.
struct Play : widgets_test::WidgetWorld {
    SceneObject* activity = nullptr;
    LearnAndIdentifyLogic* logic = nullptr;
    std::vector<std::string> heard;

    explicit Play(const engine::Json& arguments) {
        engine::Screen::SetSize(1600, 900);
        activity = engine::scene::InstantiateTemplate(w.world(), "LearnAndIdentify");
        if (!activity) return;
        activity->Find("Arguments")->GetComponent<ZestLib::TupleValue>()->Load(arguments, true);
        logic = activity->Find("Logic")->GetComponent<LearnAndIdentifyLogic>();
        logic->dragOffOnTargetEvent.AddListener([this](const std::string& word) { heard.push_back("+" + word); });
        logic->dragOffEvent.AddListener([this](const std::string& word) { heard.push_back("-" + word); });
    }

    std::string State() const { return activity->Find("Flow")->GetComponent<ZestLib::StateMachine>()->ActiveStateName(); }
    bool Finished() const { return activity->Find("Finished")->GetComponent<Task>()->IsComplete(); }
    SceneObject* Card(const std::string& word) const {
        for (auto& c : activity->Find("Cards")->Children())
            if (c->ActiveSelf() && c->Find("SkillConcept")->GetComponent<ZestLib::StringValue>()->value == word) return c.get();
        return nullptr;
    }
    engine::Vector2 Pixel(Vector3 p) const {
        const Vector3 s = camera->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    /// Press on the card, move past the drag threshold, on to the point in a few steps, release.
    void Drag(SceneObject* card, Vector3 to) {
        const Vector3 from = card->GetTransform()->Position();
        w.PressPointer(Pixel(from));
        w.Step();
        for (int i = 1; i <= 10; ++i) {
            w.MovePointer(Pixel(from + (to - from) * (i / 10.0f)));
            w.Step();
        }
        w.ReleasePointer();
        w.Step();
    }
};

} // namespace

TEST(LearnAndIdentifyTemplate, TheFoodUnitPlaysByDraggingToTheHungryFace) {
    const auto arguments = UnitArguments("K9-MWP-DEMO", "LearnAndIdentify", 1);
    ASSERT_TRUE(arguments.is_object());
    Play p(arguments);
    ASSERT_NE(p.activity, nullptr);
    ASSERT_TRUE(p.w.StepUntil([&] { return p.State() == "Play"; }, 10));
    ASSERT_TRUE(p.logic->currentAnimator);
    SceneObject* face = p.logic->currentAnimator->Owner();
    EXPECT_EQ(face->Name(), "Face");
    EXPECT_TRUE(face->ActiveInHierarchy());
    EXPECT_EQ(p.logic->DragItemCount(), 3);
    const Vector3 mouth = face->Find("DropTarget")->GetTransform()->Position();

    // A wrong card goes back grey and stays.
    SceneObject* ball = p.Card("ball");
    ASSERT_NE(ball, nullptr);
    const Vector3 home = ball->GetTransform()->Position();
    p.Drag(ball, mouth);
    EXPECT_EQ(p.heard, std::vector<std::string>{"-ball"});
    p.w.Steps(40);
    EXPECT_NEAR((ball->GetTransform()->Position() - home).Magnitude(), 0, 1e-3f);
    EXPECT_EQ(ball->Find("Image")->GetComponent<engine::SpriteRenderer>()->GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1));

    // A card let go away from the face slides home without a word.
    SceneObject* apple = p.Card("apple");
    const Vector3 appleHome = apple->GetTransform()->Position();
    p.Drag(apple, {3, 3, 0});
    p.w.Steps(40);
    EXPECT_NEAR((apple->GetTransform()->Position() - appleHome).Magnitude(), 0, 1e-3f);
    EXPECT_EQ(p.heard.size(), 1u);

    // Each correct card joins the face, which eats it.
    for (const char* word : {"apple", "banana", "bread"}) {
        SCOPED_TRACE(word);
        SceneObject* card = p.Card(word);
        ASSERT_NE(card, nullptr);
        p.Drag(card, mouth);
        EXPECT_EQ(p.heard.back(), std::string("+") + word);
        EXPECT_EQ(card->GetTransform()->Parent(), p.logic->_aniTargetDragCardTrans.Get());
        EXPECT_TRUE(p.logic->currentAnimator->GetCurrentAnimatorStateInfo(0).IsName("Eat"));
        p.w.Steps(60); // the eat ends: the card is swallowed and back among the cards
        EXPECT_EQ(card->GetTransform()->Parent()->Owner()->Name(), "Cards");
        EXPECT_LT(card->GetTransform()->LossyScale().x, 0.2f);
        EXPECT_FALSE(p.Finished());
    }
    EXPECT_EQ(p.heard, (std::vector<std::string>{"-ball", "+apple", "+banana", "+bread"}));
    ASSERT_TRUE(p.w.StepUntil([&] { return p.Finished(); }, 20));
    EXPECT_TRUE(p.logic->currentAnimator->GetCurrentAnimatorStateInfo(0).IsName("Happy"));
    for (const auto& e : p.w.Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
}

TEST(LearnAndIdentifyTemplate, TheAnimalsUnitShowsTheMonkeyOnTheSecondPositions) {
    const auto arguments = UnitArguments("K9-MWP", "LearnAndIdentify", 2);
    ASSERT_TRUE(arguments.is_object());
    Play p(arguments);
    ASSERT_TRUE(p.w.StepUntil([&] { return p.State() == "Play"; }, 10));
    EXPECT_EQ(p.logic->currentAnimator->Owner()->Name(), "Monkey");
    ASSERT_NE(p.Card("cow"), nullptr);
    EXPECT_EQ(p.logic->_audioCardsTrans[0]->Parent()->Owner()->Name(), "Set B");

    // Left alone, the child is shown a hint: a finger from a correct card to the monkey.
    SceneObject* finger = p.activity->Find("Hint/Finger");
    p.w.Steps(5 * 60);
    EXPECT_FALSE(finger->ActiveSelf());
    ASSERT_TRUE(p.w.StepUntil([&] { return finger->ActiveSelf(); }, 10));
    const Vector3 start = finger->GetTransform()->Position();
    bool onACard = false;
    for (const char* word : {"cat", "dog", "cow"})
        onACard = onACard || (p.Card(word)->GetTransform()->Position() - start).Magnitude() < 0.2f;
    EXPECT_TRUE(onACard) << start.x << ", " << start.y;
    p.w.Steps(80);
    EXPECT_FALSE(finger->ActiveSelf());
    EXPECT_NEAR((finger->GetTransform()->Position() - p.activity->Find("Hint/Hint End")->GetTransform()->Position()).Magnitude(), 0, 1e-3f);
    for (const auto& e : p.w.Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
}
