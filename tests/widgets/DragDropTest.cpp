/*
 * Plays drags from press to drop and compares the journal of events that origins and targets
 * raise. A press on the origin makes an active copy of its template, the copy follows the pointer,
 * and physics steps tell targets when it enters or leaves them. On release the origin settles the
 * outcome: a short travel counts as a tap and looks for an accepting target itself, while a longer
 * one needs a target under the item. Moves therefore run several frames before anything is
 * checked.
 */
#include "widgets/dragdrop/DragItem.h"
#include "widgets/dragdrop/DragOrigin.h"
#include "widgets/dragdrop/DragTarget.h"

#include "WidgetWorld.h"

#include "scripting/bindings/Binding.h"
#include "scripting/statemachine/ConditionBase.h"

#include "foundation/values/StringValue.h"

#include "engine/events/EventSystem.h"
#include "engine/events/Physics2DRaycaster.h"
#include "engine/physics/Colliders2D.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector3;
using ZestLib::DragItem;
using ZestLib::DragOrigin;
using ZestLib::DragTarget;

namespace {

// A condition whose result the test sets by hand, to open or close a target at a chosen moment.
class FlagCondition : public ZestLib::ConditionBase {
public:
    bool flag = false;
    std::string GetName() const override { return "Flag"; }

protected:
    bool InternalIsMet() override { return flag; }
};

// An origin at the world's centre (a 1 × 1 box) whose template is an inactive apple of radius 0.25;
// targets are 2D triggers under one parent, in sibling order.
struct Journal {
    // As the first base of DragScene this is built first and destroyed last, so listeners can
    // still write here while the world is taken down.
    std::vector<std::string> log;
};

// The journal outlives the world, whose teardown still raises exits.
struct DragScene : Journal, widgets_test::WidgetWorld {
    DragOrigin* origin = nullptr;
    SceneObject* targets = nullptr;

    DragScene() {
        auto* apple = w.Create("Apple");
        apple->AddComponent<DragItem>();
        apple->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
        // The template itself stays inactive. The copy made on a press is the one that becomes
        // active.
        apple->SetActive(false);
        auto* o = w.Create("Basket");
        o->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        origin = o->AddComponent<DragOrigin>();
        origin->template_ = apple;
        origin->onDroppedOnTarget.AddListener([this] { log.push_back("origin:on"); });
        origin->onDroppedOffTarget.AddListener([this] { log.push_back("origin:off"); });
        targets = w.Create("Targets");
    }

    DragTarget* Target(const char* name, float x, float y, float size = 1.5f, FlagCondition** condition = nullptr) {
        auto* o = w.Create(name, targets);
        o->GetTransform()->SetPosition({x, y, 0});
        // Has to come before the DragTarget is added, because the target begins the conditions
        // among its children when it is enabled. The caller gets the pointer back to switch the
        // flag later.
        if (condition) *condition = w.Create("condition", o)->AddComponent<FlagCondition>();
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->SetSize({size, size});
        box->SetIsTrigger(true);
        auto* t = o->AddComponent<DragTarget>();
        // The listeners keep the name pointer and not a copy of the text, so callers must pass a
        // string that outlives the scene, such as a literal.
        t->onDraggedOver.AddListener([this, name] { log.push_back(std::string(name) + ":over"); });
        t->onDraggedOff.AddListener([this, name] { log.push_back(std::string(name) + ":off"); });
        t->onDroppedOn.AddListener([this, name] { log.push_back(std::string(name) + ":dropped"); });
        return t;
    }

    void Press(float x, float y) {
        // Coordinates are world units and are turned into pixels for the pointer. The step that
        // follows lets the press be handled, so the item can be asked for right after this call.
        w.PressPointer(Pixel(x, y));
        w.Step();
    }
    /// Moves the pointer and runs a few frames, so the physics steps see the item there.
    void MoveTo(float x, float y) {
        w.MovePointer(Pixel(x, y));
        w.Steps(4);
    }
    void Release() {
        w.ReleasePointer();
        w.Step();
    }
    // Null until a press has made a copy. After a drop it still returns the dropped item, which
    // the tests use to look at its final state.
    DragItem* Item() const { return origin->CurrentItem(); }
};

} // namespace

TEST(DragDrop, ADropGoesToTheNearerOfTwoOverlappedTargetsAndSnaps) {
    DragScene s;
    // The boxes are 2 wide, so this one spans 1 to 3 and the nearer one 1.6 to 3.6. At x = 2.5 the
    // item overlaps both, 0.5 from this centre and 0.1 from the other.
    s.Target("far", 2, 0, 2);
    DragTarget* nearer = s.Target("near", 2.6f, 0, 2);
    auto* snap = s.w.Create("snap");
    snap->GetTransform()->SetPosition({4, 4, 0});
    // A scale other than 1 shows that snapping takes over the size as well as the position.
    snap->GetTransform()->SetLocalScale({2, 2, 2});
    nearer->snapTo = snap->GetTransform();

    s.Press(0, 0);
    ASSERT_NE(s.Item(), nullptr);
    EXPECT_EQ(s.Item()->Owner()->Name(), "Apple(Clone)");
    EXPECT_TRUE(s.Item()->Owner()->ActiveInHierarchy());
    s.MoveTo(2.5f, 0);
    EXPECT_EQ(s.Item()->Over().size(), 2u);
    EXPECT_EQ(s.Item()->OverTarget(), nearer);
    s.Release();
    // The origin reports the drop before the target does, and the overlapped target that lost gets
    // no drop event.
    EXPECT_EQ(s.log, (std::vector<std::string>{"far:over", "near:over", "origin:on", "near:dropped"}));
    EXPECT_FALSE(s.Item()->Enabled()); // stops following
    const engine::Transform* t = s.Item()->Owner()->GetTransform();
    EXPECT_NEAR((t->Position() - Vector3(4, 4, 0)).Magnitude(), 0, 1e-4f);
    EXPECT_NEAR(t->LossyScale().x, 2, 1e-4f);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Log, "Apple(Clone) dropped on near"), 1);
}

TEST(DragDrop, AShortTapGoesToTheFirstAcceptingTargetBySiblingOrder) {
    struct Case {
        float travel;
        std::vector<std::string> expected;
    };
    // The limit is exclusive: 0.19 is still a tap, while exactly 0.2 is a drag that ends over no
    // target.
    const Case cases[] = {
        {0.19f, {"origin:on", "second:dropped"}},
        {0.2f, {"origin:off"}},
    };
    for (const Case& c : cases) {
        DragScene s;
        FlagCondition* closed = nullptr;
        // It comes first among the siblings and would win the tap if its condition were met. The
        // third target accepts too, but stands after the second.
        s.Target("first", -3, 3, 1.5f, &closed); // not accepting: its condition is not met
        s.Target("second", 3, 3);
        s.Target("third", 0, -3);
        s.Press(0, 0);
        // All three targets are far from the origin, so the item never touches one and no "over"
        // entry can appear in either case.
        s.MoveTo(c.travel, 0);
        // Placed exactly: the pointer's way through the camera rounds the last digit.
        s.Item()->Owner()->GetTransform()->SetPosition({c.travel, 0, 0});
        s.Release();
        EXPECT_EQ(s.log, c.expected) << "travel " << c.travel;
        EXPECT_EQ(s.w.CountLog(engine::LogType::Log, "Basket tapped"), c.travel < 0.2f ? 1 : 0);
    }
}

TEST(DragDrop, ConditionChildrenDecideWhetherATargetAccepts) {
    DragScene s;
    FlagCondition* condition = nullptr;
    DragTarget* guarded = s.Target("guarded", 2, 0, 1.5f, &condition);
    ASSERT_TRUE(condition->IsWaiting()); // begun when the target was enabled
    s.Press(0, 0);
    s.MoveTo(2, 0);
    // The item overlaps the target, but a target that does not accept it raises no event on entry.
    EXPECT_TRUE(s.log.empty());
    EXPECT_FALSE(guarded->CanAccept(s.Item()));
    condition->flag = true;
    // The condition is asked anew on each call, so the change of the flag shows without a step in
    // between.
    EXPECT_TRUE(guarded->CanAccept(s.Item()));
    // The point (0, 2) is clear of the target, which covers 1.25 to 2.75 across and 0.75 either
    // side of the axis. Coming back makes a second entry, and this one is accepted.
    s.MoveTo(0, 2); // out and in again, now accepted
    s.MoveTo(2, 0);
    EXPECT_EQ(s.log, (std::vector<std::string>{"guarded:over"}));
    EXPECT_FALSE(guarded->CanAccept(s.Item())); // already its DropTarget
    guarded->SetEnabled(false);
    // Disabling the target also ends the waiting of its conditions, the counterpart of their start
    // when it was enabled.
    EXPECT_FALSE(condition->IsWaiting());
    EXPECT_FALSE(guarded->CanAccept(nullptr));
}

TEST(DragDrop, AnItemLeavesWhenItsColliderSitsOnAnotherOfItsObjects) {
    // The target meets a collider but has to find the item it belongs to, which may sit on a child
    // or on a parent of the collider's object. Both arrangements must work for entering and for
    // leaving.
    for (bool colliderOnParent : {true, false}) {
        DragScene s;
        DragTarget* target = s.Target("plate", 2, 0);
        auto* top = s.w.Create("top");
        auto* below = s.w.Create("below", top);
        SceneObject* itemObject = colliderOnParent ? below : top;
        SceneObject* colliderObject = colliderOnParent ? top : below;
        auto* item = itemObject->AddComponent<DragItem>();
        item->SetEnabled(false); // moved by hand here, not by the pointer
        colliderObject->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
        s.w.Step(); // the shape is built where the object stands before it moves
        top->GetTransform()->SetPosition({2, 0, 0});
        s.w.Steps(4);
        EXPECT_EQ(target->DropTarget(), item);
        // Moves the shared top object away, so item and collider leave together. If the item were
        // found on entry but not on exit, the target would go on holding it.
        top->GetTransform()->SetPosition({-3, 0, 0});
        s.w.Steps(4);
        EXPECT_EQ(target->DropTarget(), nullptr) << (colliderOnParent ? "on parent" : "on child");
        EXPECT_FALSE(item->IsOverTarget());
        EXPECT_EQ(s.log, (std::vector<std::string>{"plate:over", "plate:off"}));
    }
}

TEST(DragDrop, LosingFocusMidDragDropsOnceAsAReleaseWould) {
    DragScene s;
    s.Press(0, 0);
    // No target stands here, and the travel of about 2.1 is far beyond a tap, so the drop can only
    // be reported as off target.
    s.MoveTo(1.5f, 1.5f);
    s.w->SetApplicationFocus(false);
    // The first loss of focus ends the drag. The second one and the later release find nothing
    // left to drop, so the journal holds a single entry.
    s.w->SetApplicationFocus(false);
    s.Release();
    EXPECT_EQ(s.log, (std::vector<std::string>{"origin:off"}));
    EXPECT_FALSE(s.Item()->Enabled());
}

TEST(DragDrop, TheLastOriginRemovesOnlyTheRaycasterAnOriginAdded) {
    {
        DragScene s; // the camera had none: the origin added one
        // The second origin finds the raycaster already on the camera and shares it, while the
        // count goes up to 2.
        auto* second = s.w.Create("second")->AddComponent<DragOrigin>();
        auto* added = s.camera->Owner()->GetComponent<engine::Physics2DRaycaster>();
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(DragOrigin::AddedRaycaster(), added);
        EXPECT_EQ(DragOrigin::DragOriginCount(), 2);
        // One origin is left and still needs the raycaster, so it must stay. The step afterwards
        // lets the destruction take effect before the check.
        s.w->Destroy(second->Owner());
        s.w.Step();
        EXPECT_NE(s.camera->Owner()->GetComponent<engine::Physics2DRaycaster>(), nullptr);
        // With the last origin gone the count falls to 0, and the raycaster goes with it.
        s.w->Destroy(s.origin->Owner());
        s.w.Step();
        EXPECT_EQ(s.camera->Owner()->GetComponent<engine::Physics2DRaycaster>(), nullptr);
        EXPECT_EQ(DragOrigin::DragOriginCount(), 0);
    }
    {
        widgets_test::WidgetWorld ww; // the scene placed one on the camera itself
        ww.camera->Owner()->AddComponent<engine::Physics2DRaycaster>();
        auto* origin = ww.w.Create("origin")->AddComponent<DragOrigin>();
        EXPECT_NE(engine::EventSystem::Current(), nullptr); // made on demand
        // A raycaster found on the camera is not recorded as added, so destroying the last origin
        // leaves it in place.
        EXPECT_EQ(DragOrigin::AddedRaycaster(), nullptr);
        ww.w->Destroy(origin->Owner());
        ww.w.Step();
        EXPECT_NE(ww.camera->Owner()->GetComponent<engine::Physics2DRaycaster>(), nullptr);
    }
}

TEST(DragDrop, ATemplateWithoutAnItemIsDestroyedAndThePressIgnored) {
    DragScene s;
    auto* plain = s.w.Create("Plain");
    plain->SetActive(false);
    // This object has no DragItem. The press copies it, finds nothing to drag, logs an error with
    // the origin's path and destroys the copy again.
    s.origin->template_ = plain;
    int started = 0;
    s.origin->onDragStarted.AddListener([&] { ++started; });
    s.Press(0, 0);
    // With no current item the release has nothing to drop, so neither origin event is raised.
    s.Release();
    EXPECT_EQ(started, 0);
    EXPECT_EQ(s.Item(), nullptr);
    EXPECT_EQ(s.w->FindObject("Plain(Clone)"), nullptr);
    EXPECT_EQ(s.w.CountLog(engine::LogType::Error, "~/Basket"), 1);
    EXPECT_TRUE(s.log.empty());
}

// The copy that replaces the hidden origin shows what its bindings carry in that same frame.
TEST(DragDrop, TheCopyCarriesItsBoundValueFromTheFrameItAppears) {
    DragScene s;
    s.origin->Owner()->AddComponent<ZestLib::StringValue>()->value = std::string("apple");
    auto* apple = s.origin->template_.Get();
    auto* shown = apple->AddComponent<ZestLib::StringValue>();
    // The binding is placed on the template, so each copy brings its own. Its source stays the
    // basket's value, while its target has to be the value on the copy, which is the one read
    // below.
    auto* binding = apple->AddComponent<ZestLib::Binding>();
    binding->source = s.origin->Owner()->GetComponent<ZestLib::StringValue>();
    binding->sourceMemberName = "value";
    binding->target = shown;
    binding->targetMemberName = "value";
    binding->synchronize = true;
    // Press runs just one step, so the value must have crossed the binding within the frame in
    // which the copy appears.
    s.Press(0, 0);
    ASSERT_NE(s.Item(), nullptr);
    const auto* carried = s.Item()->Owner()->GetComponent<ZestLib::StringValue>();
    ASSERT_TRUE(carried->value.has_value());
    EXPECT_EQ(*carried->value, "apple");
    s.Release();
}
