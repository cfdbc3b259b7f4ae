// The pointer data handed to UI event handlers, and one raycast result.
#pragma once
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"
#include <vector>

namespace engine {

class BaseRaycaster;

struct RaycastResult {
    SceneObject* object = nullptr;
    BaseRaycaster* module = nullptr;
    float distance = 0;
    /// Order of the surface within its raycaster (a UI graphic's place in drawing order, later on top).
    int depth = 0;
    Vector3 worldPosition;
    Vector2 screenPosition;
    bool IsValid() const { return object != nullptr; }
};

enum class PointerButton { Left, Right, Middle };

/// One pointer's state across frames. Objects are held by handle, so a destroyed one reads as null.
class PointerEventData {
public:
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    /// Screen pixels, origin at the bottom left.
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    /// A handler may mark the event used; nothing here reads it.
    bool used = false;

    SceneObject* PointerEnter() const { return pointerEnter_.Get(); }
    SceneObject* PointerPress() const { return pointerPress_.Get(); }
    /// The object first hit at the press, whether it handled the press or not.
    SceneObject* RawPointerPress() const { return rawPointerPress_.Get(); }
    SceneObject* PointerDrag() const { return pointerDrag_.Get(); }
    void SetPointerEnter(SceneObject* o) { pointerEnter_.Reset(o); }
    void SetPointerPress(SceneObject* o) { pointerPress_.Reset(o); }
    void SetRawPointerPress(SceneObject* o) { rawPointerPress_.Reset(o); }
    void SetPointerDrag(SceneObject* o) { pointerDrag_.Reset(o); }
    /// The objects the pointer is over (the entered object and its ancestors), nearest first.
    std::vector<Ref<SceneObject>> hovered;

private:
    Ref<SceneObject> pointerEnter_, pointerPress_, rawPointerPress_, pointerDrag_;
};

} // namespace engine
