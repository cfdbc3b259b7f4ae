// DragTarget: a 2D trigger that takes DragItems while its condition children (ConditionBase on its active
// immediate children) are met.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collision2D.h"

namespace engine {
class Transform;
}

namespace ZestLib {

class DragItem;
class ValueBase;

class DragTarget : public engine::Behaviour, public engine::ITriggerHandler2D {
public:
    engine::SceneEvent<> onDraggedOver;
    engine::SceneEvent<> onDraggedOff;
    engine::SceneEvent<> onDroppedOn;
    /// Loaded from the item's dragParams before the conditions are asked.
    engine::Ref<ValueBase> dragParams;
    engine::Ref<engine::Transform> snapTo;
    bool disableOnDroppedOn = false;

    /// The item that last entered and was accepted.
    DragItem* DropTarget() const { return dropTarget_.Get(); }

    /// The item exists, this target is enabled, the item is not already its DropTarget, and every
    /// condition child is met (none: accepted).
    bool CanAccept(DragItem* item);
    /// Places the item at snapTo (position, rotation and world scale), raises onDroppedOn.
    void DroppedOn(DragItem* item);

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F> void ForEachCondition(F&& f) const;

    engine::Ref<DragItem> dropTarget_;
};

} // namespace ZestLib
