/*
 * Accepts dragged items through 2D trigger contacts, subject to conditions placed on the object's
 * immediate children. A contact is resolved to a DragItem, checked by CanAccept and then recorded
 * on both sides, in dropTarget_ and in the item's own list. When the drag ends the item calls
 * DroppedOn, for an overlapped target or for one chosen by a tap. Conditions begin and end with
 * the component's enabling, and CanAccept refuses while it is disabled.
 */
#include "widgets/dragdrop/DragTarget.h"

#include "widgets/dragdrop/DragItem.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/ValueBase.h"
#include "scripting/statemachine/ConditionBase.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace ZestLib {
namespace {

// The item on the collider's object or below it; else the nearest above it, for an item whose collider
// sits on one of its children (a picture child with its own shape).
DragItem* ItemOf(const engine::Collider2D* collider) {
    if (!collider) return nullptr;
    if (auto* item = collider->Owner()->GetComponentInChildren<DragItem>()) return item;
    return collider->Owner()->GetComponentInParent<DragItem>();
}

} // namespace

// The visitor returns false to stop the walk early; Begin and End return true so that they reach
// every condition.
template <class F> void DragTarget::ForEachCondition(F&& f) const {
    for (ConditionBase* c : Owner()->GetComponentsInImmediateChildren<ConditionBase>())
        if (!f(*c)) return;
}

void DragTarget::OnEnable() {
    ForEachCondition([](ConditionBase& c) {
        c.Begin();
        return true;
    });
}

void DragTarget::OnDisable() {
    ForEachCondition([](ConditionBase& c) {
        c.End();
        return true;
    });
}

bool DragTarget::CanAccept(DragItem* item) {
    // Refusing the item already held keeps a second collider of the same item from recording it
    // twice.
    if (!item || !Enabled() || dropTarget_.Get() == item) return false;
    // Loaded before the conditions run, so they can judge the values of the item now asking. The
    // loaded values stay even when the item is then refused; if either side has no parameters,
    // nothing is loaded.
    if (ValueBase* mine = dragParams.Get())
        if (const ValueBase* theirs = item->dragParams.Get()) mine->Load(theirs->Save(), true);
    bool met = true;
    // The assignment is also the visitor's result, so the first unmet condition ends the walk and
    // later ones are not asked. Without conditions the item is accepted.
    ForEachCondition([&](ConditionBase& c) { return met = c.IsMet(); });
    return met;
}

void DragTarget::OnTriggerEnter2D(engine::Collider2D* other) {
    DragItem* item = ItemOf(other);
    if (!CanAccept(item)) return;
    engine::Debug::Log("Target entered", this);
    item->DraggedOver(this);
    dropTarget_ = item;
    EventExtensions::SafeInvoke(onDraggedOver);
}

void DragTarget::OnTriggerExit2D(engine::Collider2D* other) {
    // The same search as the enter: an item whose collider sits on another object of its own still leaves.
    DragItem* item = ItemOf(other);
    // An item refused on entry was not recorded by that contact, so its leaving raises nothing.
    if (!item || !dropTarget_ || dropTarget_.Get() != item) return;
    engine::Debug::Log("Target exited", this);
    dropTarget_.Reset();
    item->DraggedOff(this);
    EventExtensions::SafeInvoke(onDraggedOff);
}

void DragTarget::DroppedOn(DragItem* item) {
    engine::Debug::Log(item->Owner()->Name() + " dropped on " + Owner()->Name(), this);
    if (const engine::Transform* snap = snapTo.Get()) {
        engine::Transform* t = item->Owner()->GetTransform();
        t->SetPositionAndRotation(snap->Position(), snap->Rotation());
        engine::Transform* itemParent = t->Parent();
        // Without a parent, local scale equals world scale, so the snap's world scale can be set
        // directly. Under a parent of scale 2 and a snap scale of 3, reattaching with the world
        // pose kept turns the local scale into 1.5.
        t->SetParent(nullptr, true);
        t->SetLocalScale(snap->LossyScale());
        t->SetParent(itemParent, true);
    }
    EventExtensions::SafeInvoke(onDroppedOn);
    // Left until after the event; disabling ends the conditions through OnDisable and makes
    // CanAccept refuse further items.
    if (disableOnDroppedOn) SetEnabled(false);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::DragTarget) {
    using T = ZestLib::DragTarget;
    type.Base<engine::Behaviour>()
        .Field("onDraggedOver", &T::onDraggedOver)
        .Field("onDraggedOff", &T::onDraggedOff)
        .Field("onDroppedOn", &T::onDroppedOn)
        .Field("dragParams", &T::dragParams)
        .Field("snapTo", &T::snapTo)
        .Field("disableOnDroppedOn", &T::disableOnDroppedOn)
        .Property("DropTarget", &T::DropTarget)
        .Method("CanAccept", &T::CanAccept);
}
