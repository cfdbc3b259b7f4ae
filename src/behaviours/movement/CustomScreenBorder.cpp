/*
 * Looks up the movement once at start and hands it a pointer to the border when asked; before
 * Start, or without a movement, the request does nothing.
 */
#include "behaviours/movement/CustomScreenBorder.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

void CustomScreenBorder::Start() {
    currentAcMove_ = GetComponent<AccelerometerMovement>();
}

void CustomScreenBorder::ChangeScreenBorder() {
    if (AccelerometerMovement* movement = currentAcMove_.Get())
        movement->ShareScreenBorder(&customScreenBorder, this);
}

ZS_REFLECT(CustomScreenBorder) {
    using T = CustomScreenBorder;
    type.Base<engine::Behaviour>()
        .Field("customScreenBorder", &T::customScreenBorder)
        .Method("ChangeScreenBorder", &T::ChangeScreenBorder);
}
