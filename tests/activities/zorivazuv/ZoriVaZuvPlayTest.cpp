// The sorting game as a session plays it: the template launched with each unit of the course, each picture
// dragged into its basket, one dropped on the wrong basket first and sliding back, the finger hint after
// a wait pointing at the right slot, until its task "Finished".
#include "activities/zorivazuv/SortItOutLogic.h"

#include "support/ActivityHarness.h"

#include "behaviours/tweens/TweenToPoint.h"
#include "widgets/dragdrop/DragItem.h"

#include "scripting/statemachine/StateMachine.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/camera/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>

using engine::SceneObject;

namespace {

// Plays a launched activity the way a child would and reads the scene by object path. Start
// launches a unit, finds the controller and its state machine, and attaches the counters before
// the first picture is announced. NextPicture then steps the world until the flow waits for input
// or is done, and the test drags the returned origin to a basket. The expected basket and slot
// come from the scene's own category texts and from the test's count of pictures placed, not from
// the controller.
struct Play : testing_support::ActivityHarness {
    SortItOutLogic* logic = nullptr;
    ZestLib::StateMachine* flow = nullptr;
    int newCategories = 0, misses = 0;

    bool Start(int unit) {
        // The size is fixed before the launch, so the scene is laid out and dragged over on the
        // same screen in each run.
        engine::Screen::SetSize(1600, 900);
        if (!Launch("ZoriVaZuv", unit)) return false;
        logic = Find("Logic")->GetComponent<SortItOutLogic>();
        flow = Find("Flow")->GetComponent<ZestLib::StateMachine>();
        logic->onItemIsNewCategory.AddListener([this] { ++newCategories; });
        logic->onDragEndedUnsuccessfully.AddListener([this] { ++misses; });
        return logic && flow;
    }
    /// Waits until the next picture waits for the child; its origin, or null when none came.
    SceneObject* NextPicture() {
        world().StepUntil(
            [&] { return flow->ActiveStateName() == "Waiting" || flow->ActiveStateName() == "Done"; });
        return flow->ActiveStateName() == "Waiting" ? Find("Spot/Picture(Clone)/Origin") : nullptr;
    }
    std::string Category() const {
        return *Find("Current/category")->GetComponent<ZestLib::StringValue>()->value;
    }
    // Only the first name is compared, so any other category counts as basket 2, the same rule the
    // controller follows.
    int BasketOf(const std::string& category) const {
        return category == *Find("Arguments/Category1/Name")->GetComponent<ZestLib::StringValue>()->value ? 1
                                                                                                          : 2;
    }
    SceneObject* Basket(int n) const { return Find("Baskets/Basket " + std::to_string(n)); }
    SceneObject* Slot(int basket, int slot) const {
        return Find("Baskets/Basket " + std::to_string(basket) + "/Slots/Slot " + std::to_string(slot));
    }
};

} // namespace

TEST(ZoriVaZuvPlay, EachUnitsPicturesAreDraggedIntoTheirBasketsUntilFinished) {
    struct Unit {
        int number;
        const char* firstSaid;
    };
    for (const Unit& u : {Unit{1, "Word_an_animal"}, Unit{2, "Word_some_clothes"}}) {
        SCOPED_TRACE(u.number);
        Play p;
        ASSERT_TRUE(p.Start(u.number));
        EXPECT_EQ(p.logic->questionSet1->Count(), 6);
        // Indexed by basket number, so entries 1 and 2 are used and 0 stays idle. Slot names count
        // from 1, hence the + 1 when a slot is looked up.
        int placed[3] = {0, 0, 0};
        for (int picture = 0; picture < 6; ++picture) {
            SCOPED_TRACE(picture);
            SceneObject* origin = p.NextPicture();
            ASSERT_NE(origin, nullptr);
            const int right = p.BasketOf(p.Category());
            const auto* slot = p.Slot(right, placed[right] + 1)->GetTransform();
            EXPECT_EQ(p.logic->dragHint->endPoint, slot->Position())
                << "the hint points at the picture's slot";

            if (picture == 0) {
                const auto* said = p.Find("Sounds/Category")->GetComponent<ZestLib::AudioValue>();
                EXPECT_EQ(said->resource, u.firstSaid) << "a new category is said with its article";
                EXPECT_NE(said->clip(), nullptr);
            }
            if (picture == 1) {
                // Left alone, the finger flies from the picture to the slot.
                p.world().Steps(60 * 6 + 90);
                ASSERT_EQ(p.flow->ActiveStateName(), "Hinting");
                EXPECT_LT(
                    engine::Vector3::Distance(p.Find("Hint")->GetTransform()->Position(), slot->Position()),
                    0.01f);
            }
            if (picture == 2) {
                // The wrong basket does not take it: it slides back and the picture can be dragged again.
                p.Drag(origin, p.Basket(3 - right)->GetTransform()->Position());
                EXPECT_EQ(p.misses, 1);
                // The return takes some frames, so the copy is looked for only after they have
                // passed.
                p.world().Steps(40);
                EXPECT_EQ(p.Find("Spot/Picture(Clone)/Item(Clone)"), nullptr)
                    << "the copy slid back and went";
                EXPECT_TRUE(origin->GetComponent<engine::SpriteRenderer>()->Enabled());
                EXPECT_EQ(p.Slot(3 - right, placed[3 - right] + 1)->GetTransform()->ChildCount(), 0);
                // The flow has to wait again with the same origin; a new one would mean that the
                // miss had used up the picture.
                ASSERT_EQ(p.NextPicture(), origin);
            }
            p.Drag(origin, p.Basket(right)->GetTransform()->Position());
            p.world().Step();
            // A count of exactly 1 shows that the picture arrived and that no earlier one was put
            // into the same slot.
            ASSERT_EQ(slot->ChildCount(), 1) << "in basket " << right;
            EXPECT_EQ(slot->GetChild(0)->Position(), slot->Position());
            ++placed[right];
        }
        // Both totals include the first picture. Unit 1 has two pictures that follow one of their
        // own category, so six pictures give four announcements.
        EXPECT_EQ(p.newCategories, u.number == 1 ? 4 : 6)
            << "unit 1: animal, food, animal, food; unit 2 changes each time";
        EXPECT_EQ(p.misses, 1);
        // A row of just three slots would have stopped the index at 2, so the first basket has
        // room beyond that.
        EXPECT_EQ(p.logic->category1SlotIndex, 3);
        for (const auto& e : p.world().Log())
            EXPECT_NE(e.type, engine::LogType::Error) << e.message;
        // The task finishes first and its completion is delivered afterwards, so the two waits
        // keep this order.
        ASSERT_TRUE(p.StepUntilFinished());
        EXPECT_TRUE(p.StepUntilCompletionDelivered());
    }
}
