// The sorting game's controller on a small scene made in code: new categories, the borders of the picture
// list, slots filled in order (a full row sharing its last slot, a row of none), the current-category
// properties on a category of neither name, and the drag events of each picture's origin.
#include "activities/zorivazuv/SortItOutLogic.h"

#include "widgets/dragdrop/DragItem.h"
#include "widgets/dragdrop/DragOrigin.h"

#include "behaviours/tweens/TweenToPoint.h"

#include "scripting/bindings/Binding.h"
#include "scripting/statemachine/StateMachine.h"

#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;

namespace {

// Sets up two baskets of slots, two category names and a picture list around the controller, and
// counts the events it raises. Sort is the usual path: it sets the current category, announces the
// question, hands over a drag object and fires the drop event of that object's origin. The
// controller then moves the item into a slot and drops the rest of the drag object, and the test
// reads the item's parent, the slot index and the counters. Everything is wired before the
// constructor's single step, so a row without slots is already in place when the controller
// starts.
struct Sorting {
    testing_support::TestWorld w;
    SceneObject* root = w.Create("Sort");
    SortItOutLogic* logic = root->AddComponent<SortItOutLogic>();
    ZestLib::StringValue* current = nullptr;
    ZestLib::ListValue* pictures = nullptr;
    std::vector<SceneObject*> slots1, slots2;
    int newCategory = 0, sorted = 0, started = 0, droppedOff = 0;

    // The slot counts may be 0, which gives a basket whose row exists but has nowhere to put a
    // picture. The picture count matters to the border test alone.
    Sorting(int slotsOf1, int slotsOf2, int pictureCount = 6) {
        logic->category1Name = Text("Category 1", "animal");
        logic->category2Name = Text("Category 2", "food");
        current = Text("Current", "animal");
        logic->currentItemCategory = current;
        pictures = w.Create("Pictures", root)->AddComponent<ZestLib::ListValue>();
        for (int i = 0; i < pictureCount; ++i)
            w.Create("Picture" + std::to_string(i), pictures->Owner())->AddComponent<ZestLib::StringValue>();
        logic->questionSet1 = pictures;
        logic->category1SlotsParent = Row("Basket 1", slotsOf1, -3, slots1);
        logic->category2SlotsParent = Row("Basket 2", slotsOf2, 3, slots2);
        logic->onItemIsNewCategory.AddListener([this] { ++newCategory; });
        logic->onItemSortedCorrectly.AddListener([this] { ++sorted; });
        logic->onDragStarted.AddListener([this] { ++started; });
        logic->onDragEndedUnsuccessfully.AddListener([this] { ++droppedOff; });
        w.Step();
    }
    ZestLib::StringValue* Text(const std::string& name, const std::string& text) {
        auto* v = w.Create(name, root)->AddComponent<ZestLib::StringValue>();
        v->value = text;
        return v;
    }
    // The row is placed in world space and its slots one unit apart inside it, so three slots at x
    // -3 stand at -3, -2 and -1. Different positions let a test tell from the hint's end point
    // which slot was meant.
    engine::Transform* Row(const std::string& name, int count, float x, std::vector<SceneObject*>& out) {
        SceneObject* row = w.Create(name, root);
        row->GetTransform()->SetPosition({x, 1, 0});
        for (int i = 0; i < count; ++i) {
            out.push_back(w.Create("Slot " + std::to_string(i), row));
            out.back()->GetTransform()->SetLocalPosition({static_cast<float>(i), 0, 0});
        }
        return row->GetTransform();
    }
    /// A picture's drag object as the scene spawns it: an origin whose dragParams hold the category, and
    /// the copy it made for the drag.
    SceneObject* Picture(const std::string& category) {
        SceneObject* picture = w.Create("Picture", root);
        // The order of creation is a rule here: the origin is child 0 and the item child 1, and
        // Sort fetches the item by that number.
        SceneObject* origin = w.Create("Origin", picture);
        auto* o = origin->AddComponent<ZestLib::DragOrigin>();
        auto* params = w.Create("Params", origin)->AddComponent<ZestLib::StringValue>();
        params->value = category;
        o->dragParams = params;
        SceneObject* item = w.Create("Item", picture);
        item->AddComponent<ZestLib::DragItem>();
        // A position away from the slots and from the world's origin, so a picture that was never
        // moved can be recognised by it.
        item->GetTransform()->SetPosition({0.5f, -3, 0});
        return picture;
    }
    /// Offers a picture of that category and drops it on a target.
    SceneObject* Sort(const std::string& category) {
        current->value = category;
        logic->HandleNextQuestionLoaded();
        SceneObject* picture = Picture(category);
        logic->HandleNewDragObject(picture);
        // Fetched before the drop, since afterwards the item has another parent and the picture
        // can no longer be asked for it.
        SceneObject* item = picture->GetChild(1);
        picture->GetComponentInChildren<ZestLib::DragOrigin>()->onDroppedOnTarget.Invoke();
        // The step lets the removal of the drag object take effect before the test looks at the
        // scene.
        w.Step();
        return item;
    }
};

TEST(SortItOut, ANewCategoryIsToldForTheFirstPictureAndAtEachChange) {
    Sorting s(4, 4);
    std::vector<int> seen;
    for (const char* c : {"A", "A", "B", "A"}) {
        s.current->value = c;
        s.logic->HandleNextQuestionLoaded();
        seen.push_back(s.newCategory);
    }
    // The comparison is with the picture just before, not with all categories seen so far: the
    // last A counts again because B came between. The first picture counts although nothing
    // precedes it.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 3}));
    EXPECT_EQ(s.logic->_loadedQuestionCounter, 4);
}

TEST(SortItOut, TheBordersFallAtEachHalfOfThePictures) {
    struct Case {
        int pictures;
        std::vector<int> borders;
    };
    // Eight pictures have borders at the start, at 4 and at the end. With a single picture 0 is
    // the only border, so counter 1 is none although the list ends there.
    for (const Case& c : {Case{8, {0, 4, 8}}, Case{1, {0}}, Case{0, {0}}}) {
        Sorting s(4, 4, c.pictures);
        for (int counter = 0; counter <= 9; ++counter) {
            // The counter is written directly, which tests the border rule without loading that
            // many questions. Running to 9 also covers a counter past the end of the longest list.
            s.logic->_loadedQuestionCounter = counter;
            const bool border = std::find(c.borders.begin(), c.borders.end(), counter) != c.borders.end();
            EXPECT_EQ(s.logic->IsQuestionSet1AtBorder(), border)
                << c.pictures << " pictures, counter " << counter;
        }
    }
}

TEST(SortItOut, PicturesFillTheirRowInOrderAndAFullRowSharesItsLastSlot) {
    Sorting s(3, 4);
    auto* hint = s.w.Create("Hint", s.root)->AddComponent<Tessel::Tidbits::TweenToPoint>();
    // With local movement off the end point is a world position, which is what it is compared with
    // below.
    hint->moveLocal = false;
    s.logic->dragHint = hint;
    std::vector<const SceneObject*> placed;
    for (int i = 0; i < 4; ++i) {
        placed.push_back(s.Sort("animal"));
        // Read after the drop, the end point is still the slot this picture went to: the hint
        // moves on with the next picture and not with the sort.
        EXPECT_EQ(hint->endPoint, s.slots1[std::min(i, 2)]->GetTransform()->Position()) << "picture " << i;
    }
    // Checked again once the row is full, so a later picture that pushed an earlier one out of its
    // slot would show. The expected slots are 0, 1, 2 and 2.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(placed[i]->GetTransform()->Parent(), s.slots1[std::min(i, 2)]->GetTransform()) << i;
    EXPECT_EQ(placed[3]->GetTransform()->LocalPosition(), engine::Vector3{});
    // Four pictures leave the index at 2, the last of three slots, so it never points past the
    // row.
    EXPECT_EQ(s.logic->category1SlotIndex, 2);

    // A picture of neither name goes to category 2.
    const SceneObject* stray = s.Sort("vehicle");
    EXPECT_EQ(stray->GetTransform()->Parent(), s.slots2[0]->GetTransform());
    EXPECT_EQ(s.logic->category2SlotIndex, 1);
    EXPECT_EQ(s.sorted, 5);
    for (int i = 0; i < s.root->ChildCount(); ++i)
        EXPECT_NE(s.root->GetChild(i)->Name(), "Picture") << "the drag objects are gone";
}

TEST(SortItOut, ARowWithoutSlotsKeepsThePictureWhereItWasDroppedAndStillTellsTheSort) {
    Sorting s(4, 0);
    EXPECT_EQ(s.logic->category2CurrentSlot(), nullptr);
    // The text is matched along with the type, so the count also proves that the row is not
    // reported a second time.
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "Basket 2"), 1) << "the error names the row";
    const SceneObject* item = s.Sort("food");
    ASSERT_NE(item, nullptr);
    // The item was made under the picture but ends up under the controller's own object, so it
    // stays in the scene at the spot where it was dropped.
    EXPECT_EQ(item->GetTransform()->Parent(), s.root->GetTransform());
    EXPECT_EQ(item->GetTransform()->Position(), (engine::Vector3{0.5f, -3, 0}));
    // With no slot filled the index does not move, yet the sort is still told, so a flow that
    // waits for that event goes on.
    EXPECT_EQ(s.logic->category2SlotIndex, 0);
    EXPECT_EQ(s.sorted, 1);
}

TEST(SortItOut, TheCurrentCategoryOfNeitherNameGivesNoneWithOneErrorAndABindingKeepsReadingIt) {
    Sorting s(4, 4);
    auto* singular = s.w.Create("Singular", s.root)->AddComponent<ZestLib::AudioValue>();
    s.logic->category2AudioSingular = singular;
    auto* shown = s.Text("Shown", "?");
    auto* binding = s.root->AddComponent<ZestLib::Binding>();
    binding->source = s.logic;
    binding->sourceMemberName = "CurrentCategoryName";
    binding->target = shown;
    binding->targetMemberName = "value";
    // A synchronised binding keeps reading its source, so it asks for the category again during
    // the steps below and would repeat an error that is logged at each read.
    binding->synchronize = true;
    s.current->value = "vehicle";
    s.w.Steps(5);
    // The text began as a question mark, so the empty text shows that the binding did write and
    // was not merely idle.
    EXPECT_EQ(shown->value, "");
    EXPECT_EQ(s.logic->CurrentCategoryAudioSingular(), nullptr);
    EXPECT_EQ(s.logic->CurrentCategoryAudioArticulated(), nullptr);
    // Several steps of the binding and two direct reads give one error in all.
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, SortItOutLogic::kNoCategory), 1);

    s.current->value = "food";
    s.w.Step();
    EXPECT_EQ(shown->value, "food");
    EXPECT_EQ(s.logic->CurrentCategoryAudioSingular(), singular);
    EXPECT_TRUE(s.logic->IsCategory2());
    EXPECT_FALSE(s.logic->IsCategory1());
}

TEST(SortItOut, AnOriginHandedTwiceSortsOnceAndItsDragEventsAreRelayed) {
    Sorting s(4, 4);
    SceneObject* picture = s.Picture("animal");
    s.logic->HandleNewDragObject(picture);
    // The second call must not add its listeners to the same origin again, or each count below
    // would be 2.
    s.logic->HandleNewDragObject(picture);
    auto* origin = picture->GetComponentInChildren<ZestLib::DragOrigin>();
    origin->onDragStarted.Invoke();
    origin->onDroppedOffTarget.Invoke();
    EXPECT_EQ(s.started, 1);
    EXPECT_EQ(s.droppedOff, 1);
    origin->onDroppedOnTarget.Invoke();
    s.w.Step();
    EXPECT_EQ(s.sorted, 1);
    EXPECT_EQ(s.logic->category1SlotIndex, 1);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error), 0);

    // Nothing to sort: no drag object left, or one without an origin.
    s.logic->HandleItemSorted();
    s.logic->HandleNewDragObject(s.w.Create("Bare", s.root));
    s.logic->HandleNewDragObject(nullptr);
    EXPECT_EQ(s.sorted, 1);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error), 3);
}

TEST(SortItOut, ItIsADragStateWhileOneOfItsStatesIsActive) {
    Sorting s(4, 4);
    SceneObject* flow = s.w.Create("Flow", s.root);
    auto* machine = flow->AddComponent<ZestLib::StateMachine>();
    auto* waiting = s.w.Create("Waiting", flow)->AddComponent<ZestLib::MachineState>();
    auto* dragging = s.w.Create("Dragging", flow)->AddComponent<ZestLib::MachineState>();
    s.logic->dragStates.emplace_back(dragging);
    // The states get a step to start before the machine is told to switch between them.
    s.w.Step();
    machine->SetActiveState(waiting);
    // Having an active state is not enough; it has to be one of those listed in dragStates.
    EXPECT_FALSE(s.logic->IsDragState());
    machine->SetActiveState(dragging);
    EXPECT_TRUE(s.logic->IsDragState());
}

} // namespace
