/*
 * Checks that the event system turns pointer input into the right handler calls, in the right
 * order, on the right object. Tests place graphics or colliders, change the pointer and step the
 * world; handlers write to one shared journal, which is compared with the whole expected sequence.
 * A raycast finds the hit objects, sorting decides which comes first, and the event climbs from
 * there to the nearest parent that handles it. Several pointer changes before one step are seen
 * together, so what is grouped into a step matters.
 */
#include "support/UiScene.h"

#include "engine/events/Physics2DRaycaster.h"
#include "engine/physics/Colliders2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;
using testing_support::UiScene;

namespace {

// Shared by the handlers below and emptied in the fixture's SetUp, as it outlives each test.
std::vector<std::string> journal;

// Writes "object:event" for every handler call.
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begindrag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("enddrag"); }
    // Also records what was dropped, with an empty name when nothing is being dragged, so the
    // journal ties the drop to its source.
    void OnDrop(PointerEventData& d) override {
        Note("drop<" + (d.PointerDrag() ? d.PointerDrag()->Name() : "") + ">");
    }

private:
    void Note(const std::string& what) { journal.push_back(Owner()->Name() + ":" + what); }
};

// Only the down and click handlers, to see where each kind bubbles to.
class ClickOnly : public Behaviour, public IPointerClickHandler {
public:
    // A click handler alone is enough to make the object the press target, even with nothing
    // listening for the down event.
    void OnPointerClick(PointerEventData&) override { journal.push_back(Owner()->Name() + ":click"); }
};

// Refuses hits on the left half of its rect.
class RightHalfGraphic : public Graphic {
public:
    // Local x is measured from the middle of the rect: in a 200 wide graphic starting at 0, pixel
    // 50 is local -50 and refused, pixel 150 is local 50 and accepted.
    bool IsRaycastLocationValid(Vector2 p) const override { return ScreenToLocal(p).x >= 0; }
};

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    TestWorld w;
    // Built from w, so it has to be declared after it: members are constructed in this order and
    // destroyed in reverse. Each test gets a new pair.
    UiScene ui{w};
};

TEST_F(EventSystemTest, PressAndReleaseInPlaceClicks) {
    // The numbers are the lower left corner and the size in pixels, so this one covers 0 to 100 on
    // both axes.
    ui.Graphic("a", 0, 0, 100, 100)->Owner()->AddComponent<Recorder>();
    w.MovePointer({50, 50});
    w.Step();
    w.PressPointer({50, 50});
    w.Step();
    // Holding the pointer still adds nothing to the journal.
    w.Steps(2);
    w.ReleasePointer();
    w.Step();
    w.MovePointer({300, 300});
    w.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enter", "a:down", "a:up", "a:click", "a:exit"}));
    EXPECT_FALSE(ui.events->IsPointerOverObject());
}

TEST_F(EventSystemTest, DragDeliversDropBeforeEndDragAndNoClick) {
    ui.Graphic("a", 0, 0, 100, 100)->Owner()->AddComponent<Recorder>();
    ui.Graphic("b", 200, 0, 100, 100)->Owner()->AddComponent<Recorder>();
    w.PressPointer({50, 50});
    w.Step();
    w.MovePointer({55, 50}); // under the drag threshold
    w.Step();
    // Now 70 pixels from the press and outside a, so this one step gives the exit, the start of
    // the drag and the first drag event. The dragged object keeps receiving drags although the
    // pointer has left it.
    w.MovePointer({120, 50});
    w.Step();
    w.MovePointer({250, 50});
    w.Step();
    // The release sends up to a, then the drop to b, then the end of the drag to a, so a drop
    // handler runs while the drag is still open. A press that became a drag gives no click.
    w.ReleasePointer();
    w.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "a:begindrag", "a:drag",
                                                 "b:enter", "a:drag", "a:up", "b:drop<a>", "a:enddrag"}));
}

TEST_F(EventSystemTest, ReleaseElsewhereWithoutDragGivesNoClick) {
    ui.Graphic("a", 0, 0, 100, 100)->Owner()->AddComponent<Recorder>();
    ui.Graphic("b", 105, 0, 100, 100)->Owner()->AddComponent<ClickOnly>();
    // A move of 15 pixels can't become a drag under this threshold, so the missing click is down
    // to the release alone.
    ui.events->SetPixelDragThreshold(1000);
    w.PressPointer({95, 50});
    w.Step();
    w.MovePointer({110, 50});
    // Pointer and button change in the same step: a gets its exit first, then its up. Object b
    // could take a click but was never pressed.
    w.ReleasePointer();
    w.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "a:up"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlingParent) {
    auto* parent = ui.Graphic("parent", 0, 0, 200, 200);
    parent->Owner()->AddComponent<ClickOnly>();
    auto* mid = ui.Box("mid", 0, 0, 100, 100, parent->Owner());
    mid->AddComponent<ClickOnly>();
    ui.Graphic("leaf", 0, 0, 50, 50, mid); // no handlers of its own
    w.PressPointer({25, 25});
    w.Step();
    // PointerPress is the object whose handler took the press; RawPointerPress is the one the ray
    // really hit.
    EXPECT_EQ(ui.events->Pointer().PointerPress(), mid);
    EXPECT_EQ(ui.events->Pointer().RawPointerPress()->Name(), "leaf");
    w.ReleasePointer();
    w.Step();
    // Bubbling stops at the first handler found, so the parent hears nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"mid:click"}));
}

TEST_F(EventSystemTest, HitFilterAndRaycastTargetPassThroughToWhatIsBelow) {
    ui.Graphic("below", 0, 0, 200, 100)->Owner()->AddComponent<Recorder>();
    ui.Graphic<RightHalfGraphic>("filtered", 0, 0, 200, 100)->Owner()->AddComponent<Recorder>();
    auto* ghost = ui.Graphic("ghost", 0, 0, 200, 100);
    // Later siblings lie on top, so the ghost would take each hit if it were still a raycast
    // target.
    ghost->SetRaycastTarget(false);
    ghost->Owner()->AddComponent<Recorder>();

    w.PressPointer({50, 50}); // the left half: refused by the filter
    w.Step();
    w.ReleasePointer();
    w.Step();
    // The pointer moves to the right half in the same step as the press, so below gets its exit
    // and filtered its enter before the down.
    w.PressPointer({150, 50});
    w.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"below:enter", "below:down", "below:up", "below:click",
                                                 "below:exit", "filtered:enter", "filtered:down"}));
    EXPECT_TRUE(ui.events->IsPointerOverUI());
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsHitFirst) {
    auto* front = w.Create("Front");
    // A second raycaster with a higher order than the scene's own, which the back graphic uses.
    front->AddComponent<GraphicRaycaster>()->SetSortingOrder(5);
    ui.Graphic("back", 0, 0, 100, 100)->Owner()->AddComponent<Recorder>();
    ui.Graphic("front", 0, 0, 100, 100, front)->Owner()->AddComponent<Recorder>();
    w.PressPointer({50, 50});
    w.Step();
    // A fatal check, because the lines below index the first two entries.
    ASSERT_GE(ui.events->LastRaycast().size(), 2u);
    EXPECT_EQ(ui.events->LastRaycast()[0].object->Name(), "front");
    EXPECT_EQ(ui.events->LastRaycast()[1].object->Name(), "back");
}

TEST_F(EventSystemTest, CanvasSortingAndCanvasGroupsDecideHits) {
    auto* front = w.Create("Front");
    auto* canvas = front->AddComponent<Canvas>();
    canvas->SetSortingOrder(-1);
    auto* raycaster = front->AddComponent<GraphicRaycaster>();
    raycaster->SetSortingOrder(50); // the canvas's order wins over the raycaster's own
    w.Step();                       // the canvas takes its place over the screen
    ui.Graphic("back", 0, 0, 100, 100);
    auto* top = ui.Graphic("front", 0, 0, 100, 100, front);
    // Asking for the raycast directly needs no press and no step, and shows the full sorted list.
    PointerEventData data;
    data.position = {50, 50};
    std::vector<RaycastResult> hits;
    ui.events->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->Name(), "back");
    canvas->SetSortingOrder(1);
    // The front canvas now sorts first, but its graphic drops out of the hits altogether while its
    // group does not block raycasts.
    top->Owner()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    // The same vector is passed again without clearing; the call replaces its contents, as the
    // count of 1 shows.
    ui.events->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object->Name(), "back");
    top->Owner()->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
    ui.events->RaycastAll(data, hits);
    // With blocking back on, the front graphic leads, which confirms that the order of 1 set above
    // took effect.
    EXPECT_EQ(hits[0].object->Name(), "front");
}

TEST_F(EventSystemTest, PressOutsideClearsSelectionAndSelectHandlersRun) {
    struct Selectee : Behaviour, ISelectHandler, IDeselectHandler {
        void OnSelect() override { journal.push_back("select"); }
        void OnDeselect() override { journal.push_back("deselect"); }
    };
    auto* g = ui.Graphic("sel", 0, 0, 100, 100);
    g->Owner()->AddComponent<Selectee>();
    ui.events->SetSelectedObject(g->Owner());
    EXPECT_EQ(ui.events->CurrentSelectedObject(), g->Owner());
    w.PressPointer({50, 50}); // on the selected object: kept
    w.Step();
    w.ReleasePointer();
    w.Step();
    // Nothing lies here, so the press clears the selection. The single select in the journal shows
    // that the earlier press did not select the object again.
    w.PressPointer({500, 500});
    w.Step();
    EXPECT_EQ(ui.events->CurrentSelectedObject(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"select", "deselect"}));
}

TEST_F(EventSystemTest, ColliderRaycasterIsAddedOnDemandAndHitsBelowTheOverlay) {
    auto* cam = w.Create("Camera");
    bool added = false;
    auto* r = Physics2DRaycaster::EnsureOn(*cam, &added);
    EXPECT_TRUE(added);
    // The second call finds the raycaster from the first, returns it and resets the flag to false.
    EXPECT_EQ(Physics2DRaycaster::EnsureOn(*cam, &added), r);
    EXPECT_FALSE(added);
    auto* thing = w.Create("thing");
    thing->GetTransform()->SetPosition({20, 20, 0});
    // The box covers 15 to 25 on both axes. Pointer pixels and world units coincide here, so (22,
    // 22) is inside.
    thing->AddComponent<BoxCollider2D>()->SetSize({10, 10});
    thing->AddComponent<Recorder>();
    w.PressPointer({22, 22});
    w.Step();
    w.ReleasePointer();
    w.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"thing:enter", "thing:down", "thing:up", "thing:click"}));
    // A collider counts as an object under the pointer but not as UI.
    EXPECT_FALSE(ui.events->IsPointerOverUI());
    EXPECT_TRUE(ui.events->IsPointerOverObject());
}

// Uses no fixture, because the fixture's scene brings its own event system and Current() has to
// start out null here.
TEST(EventSystem, EnsureCurrentMakesOneObjectOnce) {
    TestWorld w;
    EXPECT_EQ(EventSystem::Current(), nullptr);
    auto* es = EventSystem::EnsureCurrent(w.world());
    ASSERT_NE(es, nullptr);
    EXPECT_EQ(es->Owner()->Name(), "EventSystem");
    EXPECT_EQ(EventSystem::EnsureCurrent(w.world()), es);
    EXPECT_EQ(EventSystem::Current(), es);
}

} // namespace
