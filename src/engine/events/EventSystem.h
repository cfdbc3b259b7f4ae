// EventSystem: turns the frame's pointer input into UI events (enter/exit, press, click, drag, drop)
// over the hits of the enabled raycasters, and keeps the selected object.
#pragma once
#include "engine/core/Component.h"
#include "engine/events/EventHandlers.h"
#include "engine/events/PointerEventData.h"
#include <vector>

namespace engine {

class BaseRaycaster;
class World;

/// Per frame, in order: pointer exit/enter for a change of the top hit; on a press, pointer down to the
/// nearest handler among the hit's parents (deselecting when the press lands outside the selection);
/// while held, begin-drag once the pointer moved pixelDragThreshold from the press, then drag on each
/// move; on release, pointer up, click only when no drag began and the release is over the pressed
/// handler, drop on the object under the pointer, then end-drag.
class EventSystem : public Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;

    /// The most recently enabled event system of the current world.
    static EventSystem* Current();
    /// Current(), or a new object "EventSystem" carrying one when the world has none.
    static EventSystem* EnsureCurrent(World& world);

    SceneObject* CurrentSelectedObject() const { return selected_.Get(); }
    /// Sends deselect to the old object and select to the new one; refused while a selection is under way.
    void SetSelectedObject(SceneObject* object);
    bool AlreadySelecting() const { return selecting_; }

    /// Whether the pointer is over an object hit by any raycaster.
    bool IsPointerOverObject() const { return pointer_.PointerEnter() != nullptr; }
    /// Whether the pointer is over a UI graphic.
    bool IsPointerOverUI() const { return overUI_; }

    /// Hits of every enabled raycaster at the data's position, top first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);
    /// The last hits of the pointer, top first.
    const std::vector<RaycastResult>& LastRaycast() const { return results_; }
    const PointerEventData& Pointer() const { return pointer_; }

    int PixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HandleEnterExit(SceneObject* target);
    void Press(SceneObject* target);
    void ProcessDrag(bool held);
    void Release(SceneObject* target);

    PointerEventData pointer_;
    bool havePointer_ = false;
    bool overUI_ = false;
    Ref<SceneObject> selected_;
    bool selecting_ = false;
    int pixelDragThreshold_ = 10;
    std::vector<RaycastResult> results_;
    std::vector<BaseRaycaster*> raycasters_;
    std::vector<SceneObject*> chain_;
};

} // namespace engine
