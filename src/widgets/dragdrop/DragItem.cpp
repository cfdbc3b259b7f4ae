/*
 * Moves a dragged copy with the pointer and settles where it lands. DragTarget reports overlaps
 * through DraggedOver and DraggedOff, which maintain over_, and DragOrigin calls Dropped at the
 * end of the drag. The enabled flag marks the drag as under way: Dropped clears it, which stops
 * the following and makes a later DragEnded return at once.
 */
#include "widgets/dragdrop/DragItem.h"

#include "widgets/dragdrop/DragTarget.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/ValueBase.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>

namespace ZestLib {

void DragItem::Update() {
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    engine::Transform* t = Owner()->GetTransform();
    engine::Vector3 p = cam->ScreenToWorldPoint(engine::Vector3(engine::Input::MousePosition())) + offset;
    // Only x and y follow the pointer; keeping the old z leaves the copy at its depth.
    p.z = t->Position().z;
    t->SetPosition(p);
}

DragTarget* DragItem::OverTarget() const {
    const engine::Vector3 here = Owner()->GetTransform()->Position();
    DragTarget* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : over_) {
        DragTarget* target = ref.Get();
        if (!target) continue;
        const float d = engine::Vector3::Distance(target->Owner()->GetTransform()->Position(), here);
        // The comparison is strict, so with distances 2, 1 and 1 in entry order the second target
        // is kept.
        if (!best || d < bestDistance) best = target, bestDistance = d;
    }
    return best;
}

bool DragItem::IsOverTarget() const {
    // The entry of a destroyed target can stay in the list as a null reference, so a list that is
    // not empty does not prove there is a target.
    return std::any_of(over_.begin(), over_.end(), [](const auto& ref) { return ref.Get() != nullptr; });
}

void DragItem::DraggedOver(DragTarget* target) {
    over_.emplace_back(target);
    EventExtensions::SafeInvoke(onOverTarget);
}

void DragItem::DraggedOff(DragTarget* target) {
    for (auto it = over_.begin(); it != over_.end(); ++it)
        if (it->Get() == target) {
            // Erasing invalidates the iterator, so the loop must end here; one entry is removed
            // per call.
            over_.erase(it);
            break;
        }
    EventExtensions::SafeInvoke(onOffTarget);
}

void DragItem::Dropped(DragTarget* overrideTarget) {
    DragTarget* target = overrideTarget ? overrideTarget : OverTarget();
    if (target)
        DroppedOn(target);
    else
        DroppedOff();
    // This still touches the item after Destroy may have been called on its owner, so it relies on
    // that destruction being deferred.
    SetEnabled(false);
}

void DragItem::DroppedOn(DragTarget* target) {
    // The target goes first, so its snap is already applied when droppedOnTarget listeners look at
    // the item.
    target->DroppedOn(this);
    EventExtensions::SafeInvoke(droppedOnTarget);
    if (deleteDroppedOnTarget) GetWorld()->Destroy(Owner());
}

void DragItem::DroppedOff() {
    EventExtensions::SafeInvoke(droppedOffTarget);
    if (deleteDroppedOffTarget) GetWorld()->Destroy(Owner());
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::DragItem) {
    using T = ZestLib::DragItem;
    type.Base<engine::Behaviour>()
        .Field("offset", &T::offset)
        .Field("deleteDroppedOnTarget", &T::deleteDroppedOnTarget)
        .Field("deleteDroppedOffTarget", &T::deleteDroppedOffTarget)
        .Field("onOverTarget", &T::onOverTarget)
        .Field("onOffTarget", &T::onOffTarget)
        .Field("droppedOnTarget", &T::droppedOnTarget)
        .Field("droppedOffTarget", &T::droppedOffTarget)
        .Field("dragParams", &T::dragParams)
        .Property("OverTarget", &T::OverTarget)
        .Property("IsOverTarget", &T::IsOverTarget)
        .Method("Dropped", &T::Dropped);
}
