// DragOrigin: pressed through the UI event system, it spawns a copy of its template carrying a DragItem
// and ends the drag on release (or when the app loses focus): on the target under the copy, on the first
// accepting target for a short tap, or nowhere.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/events/EventHandlers.h"

namespace engine {
class Physics2DRaycaster;
class Transform;
} // namespace engine

namespace ZestLib {

class DragItem;
class DragTarget;
class ValueBase;

class DragOrigin : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    /// Copied on each press; must carry a DragItem on its root.
    engine::Ref<engine::SceneObject> template_;
    /// Parent of the copy (none: the scene root).
    engine::Ref<engine::Transform> parent;
    bool hiddenOnDrag = false;
    bool hiddenOnDropSuccess = false;
    engine::SceneEvent<> onDragStarted;
    engine::SceneEvent<> onDroppedOnTarget;
    engine::SceneEvent<> onDroppedOffTarget;
    engine::Ref<ValueBase> dragParams;
    /// World units: a release with the copy closer than this to the origin is a tap.
    float dragThreshold = 0.2f;
    bool allowTap = true;

    bool Hidden() const { return hidden_; }
    DragItem* CurrentItem() const { return dragItem_.Get(); }
    /// Origins alive, in every world.
    static int DragOriginCount() { return dragOriginCount_; }
    /// The raycaster an origin added to the main camera, while origins live.
    static engine::Physics2DRaycaster* AddedRaycaster();

    /// Enables (false) or disables (true) every renderer and 2D box collider on the object and its active
    /// descendants.
    void SetHidden(bool hidden);
    /// Ends a drag still under way (a copy exists and its item is enabled); nothing otherwise.
    void DragEnded();

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    /// The first accepting target of the loaded scenes by sibling index.
    DragTarget* FindTapTarget(DragItem* item) const;

    bool hidden_ = false;
    engine::Ref<DragItem> dragItem_;
    static int dragOriginCount_;
};

/// A marker scenes place; it has no behaviour.
class DragMaster : public engine::Behaviour {};

} // namespace ZestLib
