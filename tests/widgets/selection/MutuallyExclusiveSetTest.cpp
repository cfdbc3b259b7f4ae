/*
 * Checks a set in which choosing one item gives up the others: the order of its items, stepping
 * through them with wrap-around, the events raised and their sequence, and items that lack a set
 * or are destroyed. The Group fixture builds a set over two rows and has listeners on the items
 * and the set write into one shared journal, so a test can compare the sequence across both. The
 * current item and the selected items are read separately, because an item may be deselected and
 * still be the current one.
 */
#include "widgets/selection/MutuallyExclusiveItem.h"
#include "widgets/selection/MutuallyExclusiveSet.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tessel::Tidbits::MutuallyExclusiveItem;
using Tessel::Tidbits::MutuallyExclusiveSet;

namespace {

// A set over two rows: A and B under the first, C under the second. Every event is written to a journal
// as "<item> <event>" or "<set event> <item>".
struct Group {
    testing_support::TestWorld w;
    MutuallyExclusiveSet* set = nullptr;
    MutuallyExclusiveItem *a = nullptr, *b = nullptr, *c = nullptr;
    // One list for the items' events and the set's, since separate lists would lose the order
    // between them.
    std::vector<std::string> journal;

    /// startOrder: the items' names in the order their components are added (and so start).
    explicit Group(std::string startOrder = "ABC", bool selectFirst = false) {
        // The set is added before its items, and its default-selection flag is set before the
        // first step, when the components start.
        engine::SceneObject* root = w.Create("Set");
        set = root->AddComponent<MutuallyExclusiveSet>();
        set->selectFirstByDefault = selectFirst;
        engine::SceneObject* row1 = w.Create("Row 1", root);
        engine::SceneObject* row2 = w.Create("Row 2", root);
        engine::SceneObject* objects[] = {w.Create("A", row1), w.Create("B", row1), w.Create("C", row2)};
        for (char name : startOrder) {
            // The letter is turned into an index, 'A' to 0 and 'C' to 2, so startOrder may hold
            // only A, B and C. A letter left out would leave its pointer null.
            auto* item = objects[name - 'A']->AddComponent<MutuallyExclusiveItem>();
            (name == 'A' ? a : name == 'B' ? b : c) = item;
            // Copied into the listeners by value, because this string ends with the loop pass
            // while the listeners live on.
            const std::string n(1, name);
            item->OnSelectEvent.AddListener([this, n] { journal.push_back(n + " select"); });
            item->OnDeSelectEvent.AddListener([this, n] { journal.push_back(n + " deselect"); });
            item->OnJumpOutEvent.AddListener([this, n] { journal.push_back(n + " jump out"); });
            item->OnSelectionConfirmed.AddListener([this, n] { journal.push_back(n + " confirmed"); });
        }
        set->onSelectionChanged.AddListener([this](engine::SceneObject* o) { journal.push_back("changed " + o->Name()); });
        set->onSelectionClick.AddListener([this](engine::SceneObject* o) { journal.push_back("click " + o->Name()); });
        // The step starts the components, and clearing afterwards drops what a default selection
        // has written. Tests therefore begin with an empty journal.
        w.Step();
        journal.clear();
    }

    // Joins the names in the set's own order, so one comparison with a string such as "ABC" covers
    // both membership and order.
    std::string Order() const {
        std::string out;
        for (const auto& item : set->GetSelectables()) out += item->Owner()->Name();
        return out;
    }
    std::string Current() const { return set->currentlySelected() ? set->currentlySelected()->Owner()->Name() : "none"; }
    // Joins the names of the selected items; a result longer than one letter would mean that two
    // are selected at once.
    std::string Selected() const {
        std::string out;
        for (auto* item : set->GetSelected()) out += item->Owner()->Name();
        return out;
    }
};

} // namespace

TEST(MutuallyExclusiveSet, ItemsOrderByRowThenPlaceWhateverOrderTheyStart) {
    // With "CBA", C starts first but still comes last, because its row follows the row of A and B.
    for (const char* order : {"ABC", "CBA", "BCA", "CAB"}) {
        Group g(order);
        EXPECT_EQ(g.Order(), "ABC") << order;
    }
}

TEST(MutuallyExclusiveSet, NextAndPreviousWrapAround) {
    struct Case {
        const char* selectFirst; // "" for none
        bool next;
        const char* expected;
    };
    // With no current item, Next begins at the first and Previous at the last. From C, Next wraps
    // to A, and from A, Previous wraps to C.
    for (const Case& k : std::vector<Case>{{"", true, "A"}, {"A", true, "B"}, {"C", true, "A"},
                                           {"", false, "C"}, {"C", false, "B"}, {"A", false, "C"}}) {
        Group g;
        // The test on the first character skips the cases with an empty name, which leave the
        // group without a current item.
        if (*k.selectFirst) g.w->FindObject(k.selectFirst)->GetComponent<MutuallyExclusiveItem>()->Select();
        k.next ? g.set->Next() : g.set->Previous();
        EXPECT_EQ(g.Current(), k.expected) << k.selectFirst << (k.next ? " next" : " previous");
        EXPECT_EQ(g.Selected(), k.expected);
        EXPECT_EQ(g.set->IsLastItem(), std::string(k.expected) == "C");
    }
}

TEST(MutuallyExclusiveSet, NextAndPreviousOnAnEmptySetDoNothing) {
    testing_support::TestWorld w;
    auto* set = w.Create("Set")->AddComponent<MutuallyExclusiveSet>();
    // Asks for a default selection although there is no item to give it to, so starting has to
    // cope with the empty set as well.
    set->selectFirstByDefault = true;
    w.Step();
    set->Next();
    set->Previous();
    w.Step();
    EXPECT_EQ(set->currentlySelected(), nullptr);
    EXPECT_FALSE(set->IsLastItem());
    EXPECT_EQ(w.CountLog(engine::LogType::Error), 0);
}

TEST(MutuallyExclusiveSet, SelectingMovesTheChoiceAndReselectingOnlyClicks) {
    Group g;
    g.a->Select();
    // The chosen item reports first, then the set's click and change, and then the others are
    // deselected, even though B and C were not selected before.
    EXPECT_EQ(g.journal, (std::vector<std::string>{"A select", "click A", "changed A", "B deselect", "C deselect"}));
    g.journal.clear();
    g.b->Select();
    // Only A, which loses the choice, jumps out, and it does so before its deselect. C gets the
    // deselect alone.
    EXPECT_EQ(g.journal, (std::vector<std::string>{"B select", "click B", "changed B", "A jump out", "A deselect", "C deselect"}));
    g.journal.clear();
    g.b->Select();
    // Choosing the current item again raises neither a change nor a jump out, but the click and
    // the deselects of the others are repeated.
    EXPECT_EQ(g.journal, (std::vector<std::string>{"B select", "click B", "A deselect", "C deselect"}));
    EXPECT_EQ(g.Selected(), "B");
}

TEST(MutuallyExclusiveSet, ToggleConfirmAndTheCurrentItemAfterDeselecting) {
    Group g;
    g.c->ToggleSelection();
    // The set passes the confirmation on to its selected item, so it is C's own event that ends
    // the journal.
    g.set->SelectionConfirmed();
    EXPECT_EQ(g.journal.back(), "C confirmed");
    g.c->ToggleSelection(); // deselects, but C stays the current item
    EXPECT_EQ(g.Current(), "C");
    EXPECT_EQ(g.Selected(), "");
    g.journal.clear();
    g.set->SelectionConfirmed(); // nothing is selected
    EXPECT_TRUE(g.journal.empty());
    g.a->SelectionConfirmed(); // an item confirms itself whether selected or not
    EXPECT_EQ(g.journal, std::vector<std::string>{"A confirmed"});
    g.set->Next(); // from the current C, wrapping
    EXPECT_EQ(g.Selected(), "A");
}

TEST(MutuallyExclusiveSet, SelectFirstByDefaultPicksTheFirstItemWithoutAChange) {
    // The items start in reverse, so picking whichever started first would give C. The default has
    // to follow the set's order.
    Group g("CBA", true);
    EXPECT_EQ(g.Current(), "A");
    EXPECT_EQ(g.Selected(), "A");
    g.w.Step();
    EXPECT_EQ(g.Selected(), "A");
    // The first frame's selection happened before the journal was cleared: check it on a fresh group.
    testing_support::TestWorld w;
    auto* set = w.Create("Set")->AddComponent<MutuallyExclusiveSet>();
    set->selectFirstByDefault = true;
    int changed = 0, clicks = 0;
    // The listeners are attached before the first step, so the default selection is seen: it
    // counts as one click and no change, and later steps do not repeat it.
    set->onSelectionChanged.AddListener([&](engine::SceneObject*) { ++changed; });
    set->onSelectionClick.AddListener([&](engine::SceneObject*) { ++clicks; });
    for (const char* name : {"X", "Y", "Z"}) w.Create(name, set->Owner())->AddComponent<MutuallyExclusiveItem>();
    w.Steps(3);
    EXPECT_EQ(set->currentlySelected()->Owner()->Name(), "X");
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(clicks, 1);
}

TEST(MutuallyExclusiveSet, AnItemWithoutASetLogsAndRemovesItself) {
    testing_support::TestWorld w;
    engine::SceneObject* lone = w.Create("Lone");
    lone->AddComponent<MutuallyExclusiveItem>();
    w.Steps(2);
    // Only the component goes. The object itself stays, which is why it can still be asked for its
    // components here.
    EXPECT_EQ(lone->GetComponent<MutuallyExclusiveItem>(), nullptr);
    EXPECT_EQ(w.CountLog(engine::LogType::Error,
                         "A MutuallyExclusiveItem existed, but a corresponding Set could not be found: Lone. Destroying the item."),
              1);
}

TEST(MutuallyExclusiveSet, ADestroyedItemLeavesTheGroup) {
    Group g;
    g.b->Select();
    g.w->Destroy(g.b->Owner());
    g.w.Step();
    EXPECT_EQ(g.Order(), "AC");
    // Group order is now A, C. Stepping on from B's old place would give C, so A shows that the
    // position was forgotten.
    g.set->Next(); // the current item is gone: from the start
    EXPECT_EQ(g.Selected(), "A");
}
