// Physics2DRaycaster: pointer hits on the 2D colliders under the pointer, for the event system.
#pragma once
#include "engine/events/BaseRaycaster.h"
#include <vector>

namespace engine {

class Collider2D;

/// Goes on the camera's object. Screen points become world points through Physics2D's conversion.
class Physics2DRaycaster : public BaseRaycaster {
public:
    static constexpr bool kDisallowMultiple = true;

    /// The raycaster on the object, adding one when it has none; added tells which happened.
    static Physics2DRaycaster* EnsureOn(SceneObject& cameraObject, bool* added = nullptr);

    int EventMask() const { return eventMask_; }
    void SetEventMask(int layerMask) { eventMask_ = layerMask; }

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;

private:
    int eventMask_ = ~0;
    std::vector<Collider2D*> hits_;
};

} // namespace engine
