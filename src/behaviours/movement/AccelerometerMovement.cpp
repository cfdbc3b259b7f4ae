/*
 * Each frame Update turns one horizontal input into a move along the object's own x axis and then,
 * if asked, holds the object inside a border. HorizontalInput picks the input: a touch on either
 * half of the screen overrides the tilt, and the keys count only when there is hardly any tilt.
 * Border supplies either a border shared by another component or the own one.
 */
#include "behaviours/movement/AccelerometerMovement.h"

#include "foundation/extensions/TransformExtensions.h"

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

// The border is kept as a plain pointer, so the owner must be a component that lives no longer
// than the border does; once it is gone, Border returns to the own one.
void AccelerometerMovement::ShareScreenBorder(const ZestLib::ScreenBorder* border,
                                              const engine::Component* owner) {
    sharedBorder_ = border;
    sharedOwner_ = const_cast<engine::Component*>(owner);
}

const ZestLib::ScreenBorder& AccelerometerMovement::Border() const {
    return sharedBorder_ && sharedOwner_.Get() ? *sharedBorder_ : screenBorder;
}

float AccelerometerMovement::HorizontalInput() {
    const engine::Vector3 tilt = engine::Input::Acceleration();
    float input = tilt.Magnitude() < kNoTilt ? engine::Input::GetAxis("Horizontal") / kKeyDivisor : tilt.x;
    if (engine::Input::TouchCount() > 0) {
        const float x = engine::Input::GetTouch(0).position.x;
        const float half = static_cast<float>(engine::Screen::Width() / 2);
        // A touch exactly on the middle matches neither side and leaves the tilt or key input in
        // force.
        if (x < half)
            input = -kTouchInput;
        else if (x > half)
            input = kTouchInput;
    }
    return input;
}

void AccelerometerMovement::Update() {
    if (paused_) return;
    engine::Vector3 move{HorizontalInput(), 0, 0};
    // Limits the input to 1 in size and keeps its sign: a tilt of -1.5 becomes -1, while 0.4
    // stays.
    if (move.SqrMagnitude() > 1) move = move.Normalized();
    engine::Transform* t = Owner()->GetTransform();
    // The frame time makes the speeds units per second, whatever the frame rate.
    t->Translate(move * (engine::Time::DeltaTime() * baseSpeed * speedMultiplier), engine::Space::Self);
    // Comes after the move, so a step over the border is corrected in the same frame.
    if (keepOnScreen) ZestLib::TransformExtensions::KeepOnScreen(t, Border());
}

ZS_REFLECT(AccelerometerMovement) {
    using T = AccelerometerMovement;
    type.Base<engine::Behaviour>()
        .Field("baseSpeed", &T::baseSpeed)
        .Field("speedMultiplier", &T::speedMultiplier)
        .Field("keepOnScreen", &T::keepOnScreen)
        .Field("screenBorder", &T::screenBorder)
        .Method("Pause", &T::Pause)
        .Method("SetKeepOnScreen", &T::SetKeepOnScreen);
}
