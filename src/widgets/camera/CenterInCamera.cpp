/*
 * Remembers the overlay's scale at start and, when asked, resets its local rotation, position and
 * scale.
 */
#include "widgets/camera/CenterInCamera.h"

#include "engine/reflect/Reflect.h"

void CenterInCamera::Start() {
    if (_states) originalScale_ = _states->LocalScale();
}

void CenterInCamera::Center() {
    if (!_states || !_camera) return;
    _states->SetLocalRotation(engine::Quaternion::Identity());
    _states->SetLocalPosition(positionOffset);
    // Starts from the remembered scale, so repeated calls don't build up; a camera size of 10
    // doubles it.
    _states->SetLocalScale(originalScale_ * (_camera->OrthographicSize() / kReferenceSize));
}

ZS_REFLECT(CenterInCamera) {
    type.Base<engine::Behaviour>()
        .Field("_states", &CenterInCamera::_states)
        .Field("_camera", &CenterInCamera::_camera)
        .Field("positionOffset", &CenterInCamera::positionOffset)
        .Method("Center", &CenterInCamera::Center);
}
