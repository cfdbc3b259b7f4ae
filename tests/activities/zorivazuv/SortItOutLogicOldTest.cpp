// The sorting game's other layout on a small scene made in code: word and phrase questions by index (side,
// order, outlines, clips, target copies and clickables), the drag completed for the child, the honey of a
// phrase solved alone, and the lists checked at start.
#include "activities/zorivazuv/SortItOutLogicOld.h"

#include "hub/hive/HoneyCombSource.h"

#include "widgets/clickables/Clickable.h"
#include "widgets/dragdrop/DragItem.h"
#include "widgets/dragdrop/DragOrigin.h"
#include "widgets/dragdrop/DragTarget.h"
#include "widgets/highlight/Outline.h"

#include "behaviours/relays/EventSwitch.h"

#include "foundation/values/ListIterator.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;
using Tessel::Tidbits::EventSelection;

namespace {

// Builds a sorting scene in code and drives its controller by question index, then reads back what
// the controller did to the scene. The constructor wires ten questions, the positions with their
// outlines, one target template and one parent per side, clips, audio players, a draggable picture
// and the honey source, and steps the world once. Ask then moves the iterator and runs the
// controller's preparation calls. Tests look at the outlines, at the target copies under the two
// parents and at the counters the listeners raise. The world is declared before the objects made
// from it, because members are initialised in order of declaration.
struct OldSorting {
    testing_support::TestWorld w;
    SceneObject* root = w.Create("Sorter");
    SortItOutLogicOld* logic = root->AddComponent<SortItOutLogicOld>();
    ZestLib::ListIterator* questions = nullptr;
    std::vector<ZestLib::Outline*> outlines;
    SceneObject* parents[2] = {};
    ZestLib::DragOrigin* origin = nullptr;
    int honey = 0, originDrops = 0;

    // Fewer positions or clips than the defaults give the short lists of one test. The question
    // list keeps ten entries whatever is passed, so a question can have an index that has no
    // position: with 8 positions, indices 8 and 9 have none.
    explicit OldSorting(int positions = 10, int clips = 5) {
        root->GetTransform()->SetPosition({0, 4, 0});
        for (int i = 0; i < positions; ++i) {
            SceneObject* p = w.Create("Position " + std::to_string(i), root);
            p->GetTransform()->SetPosition({static_cast<float>(i), 0, 0});
            auto* outline = w.Create("Outline", p)->AddComponent<ZestLib::Outline>();
            // The outlines start switched off, so whatever Lit returns later was lit by the
            // controller.
            outline->SetEnabled(false);
            outlines.push_back(outline);
            logic->TargetPositions.emplace_back(p->GetTransform());
        }
        SceneObject* list = w.Create("Questions", root);
        auto* values = list->AddComponent<ZestLib::ListValue>();
        for (int i = 0; i < 10; ++i)
            w.Create("Question" + std::to_string(i), list)->AddComponent<ZestLib::StringValue>();
        questions = list->AddComponent<ZestLib::ListIterator>();
        questions->list = values;
        logic->CurrentQuestion = questions;

        SceneObject* templates = w.Create("Templates", root);
        for (int side = 0; side < 2; ++side) {
            SceneObject* t = w.Create(side == 0 ? "Left target" : "Right target", templates);
            t->AddComponent<ZestLib::DragTarget>();
            t->AddComponent<ZestLib::Clickable>();
            // Entry 0 is the left side and entry 1 the right in both this list and the list of
            // parents, which lets a test reach a question's side as index % 2.
            logic->DragTargets.emplace_back(t->GetComponent<ZestLib::DragTarget>());
            parents[side] = w.Create(side == 0 ? "Left targets" : "Right targets", root);
            logic->DragTargetParents.emplace_back(parents[side]->GetTransform());
        }
        templates->SetActive(false);
        logic->LeftOrRight = w.Create("Left or right", root)->AddComponent<Tessel::Tidbits::EventSwitch>();
        logic->Order = w.Create("Order", root)->AddComponent<Tessel::Tidbits::EventSwitch>();
        const char* words[] = {"Word_cat", "Word_dog", "Word_frog", "Word_hat", "Word_log"};
        for (int i = 0; i < clips; ++i) {
            auto* clip = w.Create(std::string("Clip ") + words[i], root)->AddComponent<ZestLib::AudioValue>();
            clip->resource = words[i];
            logic->TargetAudios.emplace_back(clip);
        }
        for (int i = 0; i < 4; ++i)
            logic->TargetAudioSources.emplace_back(
                w.Create("Player " + std::to_string(i), root)->AddComponent<engine::AudioSource>());

        SceneObject* center = w.Create("Center", root);
        SceneObject* picture = w.Create("Picture", center);
        origin = picture->AddComponent<ZestLib::DragOrigin>();
        origin->onDroppedOnTarget.AddListener([this] { ++originDrops; });
        SceneObject* item = w.Create("Item", picture);
        item->AddComponent<ZestLib::DragItem>();
        item->SetActive(false);
        logic->Center = center->GetTransform();
        auto* honeySource = w.Create("Honey", root)->AddComponent<HoneyCombSource>();
        honeySource->onSendingComplete.AddListener([this] { ++honey; });
        logic->HoneyReward = honeySource;
        // The controller checks its lists at start, so this step has to come after the wiring
        // above; a list filled later would be reported as short.
        w.Step();
    }
    // Prepares a question in a fixed order. The index is set first because the calls after it work
    // on the iterator's current question. Copies made for an earlier question stay under their
    // parents, so asking twice for the same side leaves two children there.
    void Ask(int index) {
        questions->SetIndex(index);
        logic->InstructHighLight();
        logic->SetInstructItem();
        logic->SetAudios();
        logic->SetDragTArgetEnable();
    }
    // Gives the lit positions in rising order, so a result can be compared directly with a written
    // list such as 1, 3, 5, 7, 9.
    std::vector<int> Lit() const {
        std::vector<int> lit;
        for (int i = 0; i < static_cast<int>(outlines.size()); ++i)
            if (outlines[i]->Enabled()) lit.push_back(i);
        return lit;
    }
    /// The name of the clip a player holds (empty for none).
    std::string Clip(int player) const {
        const auto& clip = logic->TargetAudioSources[player]->Clip();
        return clip ? clip->Name() : std::string();
    }
    // The index is not checked against the list, so a test with three clips may ask only for 0 to
    // 2.
    std::string Audio(int clip) const { return *logic->TargetAudios[clip]->resource; }
};

TEST(SortItOutOld, EachQuestionIsPreparedByItsIndex) {
    struct Case {
        int index;
        bool phrase;
        EventSelection side, order;
        std::vector<int> lit;
        // The clip expected in the fourth player, which differs between the words (3) and the
        // phrase (4) listed here.
        int player3Clip;
    };
    const std::vector<int> none, odd{1, 3, 5, 7, 9};
    for (const Case& c : {Case{0, false, EventSelection::A, EventSelection::A, none, 3},
                          Case{2, false, EventSelection::A, EventSelection::A, none, 3},
                          Case{7, true, EventSelection::B, EventSelection::B, odd, 4}}) {
        SCOPED_TRACE(c.index);
        // A new scene for each case keeps the child counts below exact, since copies of an earlier
        // question would add to them.
        OldSorting s;
        s.Ask(c.index);
        EXPECT_EQ(s.logic->IsPhrase(), c.phrase);
        EXPECT_EQ(s.logic->LeftOrRight->selection, c.side);
        EXPECT_EQ(s.logic->Order->selection, c.order);
        EXPECT_EQ(s.Lit(), c.lit) << "only a phrase lights its side";
        EXPECT_EQ(s.Clip(0), s.Audio(0));
        EXPECT_EQ(s.Clip(1), s.Audio(1));
        // The third player's clip follows the side: questions 0 and 2 take clip 0, question 7
        // takes clip 1.
        EXPECT_EQ(s.Clip(2), s.Audio(c.index % 2));
        EXPECT_EQ(s.Clip(3), s.Audio(c.player3Clip));

        const int side = c.index % 2;
        EXPECT_EQ(s.parents[side]->ChildCount(), 1);
        // A word copies just the target of its own side, so the other parent stays empty.
        EXPECT_EQ(s.parents[1 - side]->ChildCount(), c.phrase ? 1 : 0) << "a phrase copies both targets";
        ASSERT_NE(s.logic->targetTransform, nullptr);
        EXPECT_EQ(s.logic->targetTransform->Parent(), s.parents[side]->GetTransform());
        EXPECT_EQ(s.logic->leftClickable != nullptr, side == 0 || c.phrase);
        EXPECT_EQ(s.logic->rightClickable != nullptr, side == 1 || c.phrase);
        // Preparing a question leaves its targets unclickable until SetTargetClickable is called.
        // A word has one clickable and the other is null, which the check lets through.
        for (auto* clickable : {s.logic->leftClickable.Get(), s.logic->rightClickable.Get()})
            EXPECT_TRUE(!clickable || !clickable->Enabled());
        s.logic->SetTargetClickable(true);
        EXPECT_TRUE(!s.logic->rightClickable || s.logic->rightClickable->Enabled());

        s.logic->HighlightTarget();
        // The highlight takes in the whole side and not just the asked position: question 2 lights
        // 0, 2, 4, 6 and 8. For question 7 the odd side was lit already and stays so.
        EXPECT_EQ(s.Lit(), side == 0 ? (std::vector<int>{0, 2, 4, 6, 8}) : odd);
        EXPECT_EQ(s.w.CountLog(engine::LogType::Error), 0);
    }
}

TEST(SortItOutOld, APhraseTurnsOffItsSidesEarlierTargetsBeforeCopying) {
    OldSorting s;
    s.Ask(5);
    // Both questions are odd and share the right-hand parent, so this copy is still there as child
    // 0 when the second one is made.
    auto* earlier = s.parents[1]->GetChild(0)->GetComponent<ZestLib::DragTarget>();
    EXPECT_TRUE(earlier->Enabled());
    s.Ask(7);
    EXPECT_FALSE(earlier->Enabled());
    ASSERT_EQ(s.parents[1]->ChildCount(), 2);
    // The order matters here: if the earlier targets were turned off after the copying, the new
    // one would be off as well.
    EXPECT_TRUE(s.parents[1]->GetChild(1)->GetComponent<ZestLib::DragTarget>()->Enabled());
}

TEST(SortItOutOld, ACompletedDragDropsACopyOnTheCurrentTargetAndGivesNoHoney) {
    OldSorting s;
    s.Ask(7);
    int droppedOn = 0;
    // The listener can be added only after Ask, because the target it listens to is a copy made
    // for that question.
    s.logic->targetTransform->Owner()->GetComponent<ZestLib::DragTarget>()->onDroppedOn.AddListener(
        [&] { ++droppedOn; });
    s.logic->SetDragComplete();
    EXPECT_TRUE(s.logic->incorrectTimesOverTwo);
    // The completed drag finds the inactive item under the center by itself and keeps it as the
    // template. What lands on position 7 is the drag item held in dragItem.
    EXPECT_EQ(s.logic->template_.Get(), s.root->Find("Center/Picture/Item"));
    EXPECT_EQ(s.logic->dragOrigin.Get(), s.origin);
    ASSERT_NE(s.logic->dragItem, nullptr);
    EXPECT_EQ(s.logic->dragItem->Owner()->GetTransform()->Parent(), s.logic->TargetPositions[7].Get());
    EXPECT_FALSE(s.logic->dragItem->Enabled()) << "dropped";
    // One completion tells both ends of the drag, the origin and the target, once each.
    EXPECT_EQ(s.originDrops, 1);
    EXPECT_EQ(droppedOn, 1);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Log, "Sorter tapped"), 1);
    // The drag was finished for the child, so the phrase earns nothing even though the picture is
    // in place.
    s.logic->SendHoneyReward();
    s.w.Step();
    EXPECT_EQ(s.honey, 0);

    // The next phrase, solved alone, gives honey once; a word never does.
    s.Ask(8);
    s.logic->SendHoneyReward();
    s.w.Step();
    EXPECT_EQ(s.honey, 1);
    s.Ask(2);
    s.logic->SendHoneyReward();
    s.w.Step();
    EXPECT_EQ(s.honey, 1);
}

TEST(SortItOutOld, ShortListsAreNamedOnceAtStartAndWhatReachesPastThemDoesNothing) {
    OldSorting s(8, 3);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error), 1);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "TargetPositions has 8 of 10, TargetAudios has 3 of 5"),
              1);
    // The start error is removed so that the counts below cover just what the question and the
    // drag report.
    s.w.ClearLog();
    s.Ask(9);
    EXPECT_EQ(s.Lit(), std::vector<int>{}) << "a phrase at an index past the positions lights nothing";
    EXPECT_EQ(s.logic->GetCurrentTargetPosition(), nullptr);
    // The fourth player is left empty rather than keeping some other clip, while players whose
    // clips exist are still filled.
    EXPECT_EQ(s.Clip(3), "") << "clip 4 is missing";
    EXPECT_EQ(s.Clip(0), s.Audio(0));
    EXPECT_GT(s.w.CountLog(engine::LogType::Error, "has no entry"), 0);
    s.w.ClearLog();
    s.logic->SetDragComplete();
    // Without a position for index 9 the completion stops before it changes anything: the flag
    // stays down, no drop is told, and one error is logged.
    EXPECT_FALSE(s.logic->incorrectTimesOverTwo);
    EXPECT_EQ(s.originDrops, 0);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "cannot be completed"), 1);
}

} // namespace

TEST(SortItOutOld, APositionTakesOnePictureWhateverElseItHolds) {
    OldSorting s; // each position already holds its outline's object
    // The position is looked up from the current index, so setting the iterator is enough here and
    // the rest of Ask is not needed.
    s.questions->SetIndex(3);
    SceneObject* first = s.w.Create("First", s.root);
    first->AddComponent<ZestLib::DragItem>();
    SceneObject* second = s.w.Create("Second", s.root);
    second->AddComponent<ZestLib::DragItem>();
    s.logic->SetDragItemParent(first->GetTransform());
    s.logic->SetDragItemParent(second->GetTransform());
    EXPECT_EQ(first->GetTransform()->Parent(), s.logic->TargetPositions[3].Get());
    // The second picture is refused and keeps its old parent. The outline's object did not keep
    // the first one out, so a position counts as taken by the drag item in it and not by having
    // children.
    EXPECT_EQ(second->GetTransform()->Parent(), s.root->GetTransform());
}
