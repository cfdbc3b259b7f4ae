// DragAndDrop: a 2D object the child picks up once the pointer has travelled a few pixels and moves by
// position or by physics; on release the drop succeeds while the scene has said the object may land
// here (CanDropHere), and a failed drop slides it home with a bounce.
#pragma once

#include "widgets/drag/PressToDrag.h"

#include "foundation/helpers/ScreenBorder.h"

#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
class Rigidbody2D;
class Transform;
} // namespace engine

namespace Tessel::Tidbits {

/// Positions are world units. The drag starts by default once the press has travelled 10 pixels.
class DragAndDrop : public PressToDrag {
public:
    static constexpr float kSlideHomeSeconds = 0.5f;

    bool lockHorizontalMovement = false;
    bool lockVerticalMovement = false;
    /// Raised directly, not through the safe raise.
    engine::SceneEvent<> onDragStarted;
    engine::SceneEvent<> onDropSuccess;
    engine::SceneEvent<> onDropFailure;
    engine::SceneEvent<> onSlideHomeStarted;
    /// Once per slide, when its move completes (not for a slide cut short by a new drag).
    engine::SceneEvent<> onSlideHomeEnded;
    bool slideHomeAutomatically = true;
    /// Moves by impulses on the rigid body instead of setting the position.
    bool usePhysics = false;
    /// Torque impulse per degree of turn between the grab offsets.
    float rotationSensitivity = 0.1f;
    /// World units: no torque while the grab point is closer than this to the object's position.
    float rotationDeadZone = 0.3f;
    /// World units: no new torque until the grab offset has changed by more than this.
    float dragDampingDistance = 0.1f;
    bool keepOnScreen = false;
    /// Shares of the screen kept clear when the pointer's world point is clamped into view.
    ZestLib::ScreenBorder screenBorder;
    bool dontLetGoBelowDragStartPosition = false;
    /// The body pushed with physics; the object's own when the scene sets none.
    engine::Ref<engine::Rigidbody2D> _rigidbody;

    DragAndDrop() { dragDistanceThreshold = 10; }

    bool CanDropHere() const { return canDropHere_; }
    void EnableDrop() { canDropHere_ = true; }
    void DisableDrop() { canDropHere_ = false; }
    engine::Vector3 HomePosition() const { return homePosition_; }
    engine::Vector3 DragStartPosition() const { return dragStartPosition_; }
    engine::Quaternion DragStartRotation() const { return dragStartRotation_; }

    /// Raises onSlideHomeStarted, stops dragging and tweens the position home and the rotation back to the
    /// drag-start rotation over kSlideHomeSeconds with the bounce ease; with physics the body is stilled.
    void SlideHome();
    /// Home becomes the given transform's world position.
    void SetNewHome(engine::Transform* newHome);
    void ResetHomeToDragStart() { homePosition_ = dragStartPosition_; }
    /// Stops dragging with no event.
    void EndDragAndDoNothing() { dragging_ = false; }
    /// Nothing unless dragging; then a drop success while CanDropHere, else a drop failure and, when
    /// slideHomeAutomatically, SlideHome.
    virtual void EndDrag();

protected:
    void Awake() override;
    void Update() override;
    void StartDrag() override;
    void DragReleased() override { EndDrag(); }
    /// What EndDrag overrides do first.
    void StopDragging() { dragging_ = false; }

private:
    void DragWithPhysics(engine::Vector3 target);
    void CancelSlide();

    bool canDropHere_ = false;
    engine::Vector3 offset_;
    engine::Vector3 dragStartPosition_;
    engine::Quaternion dragStartRotation_ = engine::Quaternion::Identity();
    engine::Vector3 homePosition_;
    engine::Vector2 lastDragOffset_;
    engine::TweenHandle slideMove_, slideTurn_;
};

} // namespace Tessel::Tidbits
