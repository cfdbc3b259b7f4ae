// The ten-position sorting preview played headless as a child plays it: six words and four phrases dragged
// to their side, one word first to the wrong side, one phrase missed twice and completed for the child,
// honey for the phrases solved alone, until its task "Finished".
#include "support/TestWorld.h"

#include "activities/zorivazuv/SortItOutLogicOld.h"
#include "hub/hive/HoneyCombSource.h"
#include "scripting/conditions/Task.h"
#include "scripting/statemachine/StateMachine.h"
#include "widgets/dragdrop/DragItem.h"
#include "widgets/highlight/Outline.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::SceneObject;

class PreviewZoriVaZuvOld : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    SceneObject* root = nullptr;
    SortItOutLogicOld* logic = nullptr;
    ZestLib::StateMachine* flow = nullptr;
    int honey = 0;

    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        ASSERT_TRUE(tw->LoadScene("Preview_ZoriVaZuvOld"));
        tw.Step();
        root = tw->FindObject("Sorting");
        ASSERT_NE(root, nullptr);
        logic = root->Find("Logic")->GetComponent<SortItOutLogicOld>();
        flow = root->Find("Flow")->GetComponent<ZestLib::StateMachine>();
        root->Find("Logic")->GetComponent<HoneyCombSource>()->onSendingComplete.AddListener(
            [this] { ++honey; });
    }
    /// The card of the next question once it waits for the child.
    SceneObject* NextCard() {
        tw.StepUntil(
            [&] { return flow->ActiveStateName() == "Waiting" || flow->ActiveStateName() == "Done"; });
        tw.Steps(6); // a child looks before pressing
        return flow->ActiveStateName() == "Waiting" ? root->Find("Center/Card(Clone)") : nullptr;
    }
    engine::Vector2 Screen(engine::Vector3 world) const {
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    /// Press on the card, ten frames of travel to the side's column, release.
    void DragTo(SceneObject* card, int side) {
        const engine::Vector2 from = Screen(card->GetTransform()->Position());
        const engine::Vector2 to =
            Screen(root->Find(side == 0 ? "Left targets" : "Right targets")->GetTransform()->Position());
        tw.PressPointer(from);
        tw.Step();
        for (int i = 1; i <= 10; ++i) {
            tw.MovePointer(from + (to - from) * (i / 10.0f));
            tw.Step();
        }
        tw.ReleasePointer();
        tw.Step();
    }
    bool Lit(int position) const {
        return root->Find("Positions/Position " + std::to_string(position))
            ->GetComponent<ZestLib::Outline>()
            ->Enabled();
    }
};

} // namespace

TEST_F(PreviewZoriVaZuvOld, WordsAndPhrasesAreSortedToTheirSideUntilFinished) {
    for (int question = 0; question < 10; ++question) {
        SCOPED_TRACE(question);
        SceneObject* card = NextCard();
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(logic->index(), question);
        const int side = question % 2;
        EXPECT_EQ(Lit(side), question >= SortItOutLogicOld::kFirstPhrase)
            << "a phrase lights its side's positions";
        EXPECT_FALSE(Lit(1 - side));
        if (question == 1 || question == 7) {
            DragTo(card, 1 - side);
            tw.Steps(5);
            EXPECT_EQ(flow->ActiveStateName(), "Waiting") << "the other side does not take it";
        }
        if (question == 7) {
            DragTo(card, 1 - side); // the second miss completes the drag for the child
            EXPECT_TRUE(logic->incorrectTimesOverTwo);
        } else {
            DragTo(card, side);
        }
        tw.StepUntil([&] { return flow->ActiveStateName() == "Clear" || flow->ActiveStateName() == "Next"; });
        EXPECT_EQ(logic->TargetPositions[question]
                      ->Owner()
                      ->GetComponentsInChildren<ZestLib::DragItem>(true)
                      .size(),
                  1u)
            << "the picture stays at its position";
        EXPECT_FALSE(Lit(side));
    }
    EXPECT_EQ(honey, 3) << "phrases 6, 8 and 9 were solved alone";
    ASSERT_TRUE(tw.StepUntil([&] { return root->Find("Finished")->GetComponent<Task>()->IsComplete(); }));
    for (const auto& e : tw.Log())
        EXPECT_NE(e.type, engine::LogType::Error) << e.message;
}
