// DragItem: the copy a DragOrigin spawns; it follows the pointer until it is dropped on a target or none.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

#include <vector>

namespace ZestLib {

class DragTarget;
class ValueBase;

class DragItem : public engine::Behaviour {
public:
    /// From the pointer's world point to the item's position, fixed at spawn.
    engine::Vector3 offset;
    bool deleteDroppedOnTarget = false;
    bool deleteDroppedOffTarget = false;
    engine::SceneEvent<> onOverTarget;
    engine::SceneEvent<> onOffTarget;
    engine::SceneEvent<> droppedOnTarget;
    engine::SceneEvent<> droppedOffTarget;
    engine::Ref<ValueBase> dragParams;

    /// The overlapped accepting target nearest to the item (the earliest entered among equals), or null.
    DragTarget* OverTarget() const;
    bool IsOverTarget() const;
    /// Drops on overrideTarget, else on OverTarget, else nowhere; then the item stops following.
    void Dropped(DragTarget* overrideTarget);

    // Steps the target and the origin share.
    void DraggedOver(DragTarget* target);
    void DraggedOff(DragTarget* target);
    /// The accepting targets overlapped, in the order entered.
    const std::vector<engine::Ref<DragTarget>>& Over() const { return over_; }

protected:
    void Update() override;

private:
    void DroppedOn(DragTarget* target);
    void DroppedOff();

    std::vector<engine::Ref<DragTarget>> over_;
};

} // namespace ZestLib
