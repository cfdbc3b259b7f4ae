// PressToDrag: the base of the drag components: a press through the mouse over the object's collider or
// through the UI event system that starts a drag at once or once it has travelled past a threshold.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/EventHandlers.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics2D.h"

#include <optional>

namespace Tessel::Tidbits {

/// Both paths may report one press (the mouse at the frame start, the UI in the frame's Update): a press
/// while one is under way (waiting or dragging) is not taken again, nor is a second release.
class PressToDrag : public engine::Behaviour,
                    public engine::IMouseHandler,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
public:
    /// Screen pixels of travel before the drag starts (strictly more); 0 starts it on the press.
    float dragDistanceThreshold = 0;

    bool IsDragging() const { return dragging_; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnMouseDown() override;
    void OnMouseUp() override;

    /// The main camera's world point of the pointer, or nullopt without a main camera.
    static std::optional<engine::Vector3> PointerWorldPoint();

protected:
    /// Begins the drag now; sets dragging_ when it does.
    virtual void StartDrag() = 0;
    /// The release of a drag under way; dragging_ is still set.
    virtual void DragReleased() = 0;
    /// Starts a waiting press that has travelled past the threshold; then whether a drag is under way.
    /// Called first in each frame's Update.
    bool UpdatePress();

    bool dragging_ = false;

private:
    void Press(engine::Vector2 screenPoint);
    void Release();

    std::optional<engine::Vector2> pressPoint_;
};

} // namespace Tessel::Tidbits
