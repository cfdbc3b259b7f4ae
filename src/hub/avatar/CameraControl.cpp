/*
 * Slides and zooms a camera to a marker on the selected car and back. Start records the position
 * and size that ReturnToDefault goes back to, so it has to run before the first move. The focus
 * methods find a marker component under the car, add an offset to its position and leave the
 * animation to MoveTo.
 */
#include "hub/avatar/CameraControl.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"
#include "engine/reflect/Reflect.h"
#include "hub/avatar/WheelFocus.h"
#include "widgets/camera/FlagFocus.h"
#include "widgets/selection/DiscreteSlider.h"

void CameraControl::Start() {
    _camera.Reset(GetComponent<engine::Camera>());
    _originalPosition = Owner()->GetTransform()->Position();
    if (auto* camera = _camera.Get()) _originalSize = camera->OrthographicSize();
}

engine::SceneObject* CameraControl::CurrentCar() {
    DiscreteSlider* slider = CarSlider.Get();
    engine::Transform* car = slider ? slider->CurrentSelection() : nullptr;
    return car ? car->Owner() : nullptr;
}

void CameraControl::FocusOnFlag() {
    engine::SceneObject* car = CurrentCar();
    auto* flag = car ? car->GetComponentInChildren<FlagFocus>(true) : nullptr;
    // Without a car or a flag marker nothing is started, and a move under way carries on.
    if (!flag) return;
    const engine::Vector3 at = flag->Owner()->GetTransform()->Position();
    MoveTo({at.x + flagOffset.x, at.y + flagOffset.y, 0}, kFlagSize);
}

void CameraControl::FocusOnWheels() {
    engine::SceneObject* car = CurrentCar();
    auto* wheels = car ? car->GetComponentInChildren<WheelFocus>(true) : nullptr;
    if (!wheels) return;
    const engine::Vector3 at = wheels->Owner()->GetTransform()->Position();
    // A marker at x 2, y 1 with the default offset of 1.2 and 0.18 puts the camera at 3.2, 1.18.
    MoveTo({at.x + wheels->offset.x, at.y + wheels->offset.y, 0}, wheels->orthographicSize);
}

void CameraControl::ReturnToDefault() { MoveTo(_originalPosition, _originalSize); }

void CameraControl::MoveTo(engine::Vector3 position, float size) {
    // Replaces the 0 that the focus methods pass, so the camera keeps its depth.
    position.z = Owner()->GetTransform()->Position().z;
    auto& tweens = engine::TweenRunner::Of(*GetWorld());
    // Both old tweens are stopped first; otherwise two of them would drive the same position or
    // size.
    move_.Cancel();
    zoom_.Cancel();
    move_ = tweens.Move(Owner(), position, kSeconds).SetEase(engine::TweenEase::Linear);
    // Without a camera component the object still moves and only the zoom is left out.
    if (auto* camera = _camera.Get()) zoom_ = tweens.OrthoSize(camera, size, kSeconds).SetEase(engine::TweenEase::Linear);
}

ZS_REFLECT(CameraControl) {
    using C = CameraControl;
    type.Base<engine::Behaviour>()
        .Field("CarSlider", &C::CarSlider)
        .Field("flagOffset", &C::flagOffset)
        .Method("FocusOnFlag", &C::FocusOnFlag)
        .Method("FocusOnWheels", &C::FocusOnWheels)
        .Method("ReturnToDefault", &C::ReturnToDefault);
}
