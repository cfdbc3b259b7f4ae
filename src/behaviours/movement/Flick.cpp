/*
 * Pairs a press with its release and turns the pointer's move between them into one signed speed.
 * OnMouseDown stores the position, time and scale that OnMouseUp needs, and pressed_ ties the two
 * together.
 */
#include "behaviours/movement/Flick.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/camera/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

#include <cmath>

Flick::Flick() : width(engine::Screen::Width()), height(engine::Screen::Height()) {}

float Flick::ReferenceScale(int w, int h) {
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // Wide screens scale by width, others by height: 2400 × 1080 gives 0.8, and 1024 × 768 gives
    // about 1.41.
    return aspect >= kWideAspect ? 1920.0f / static_cast<float>(w) : 1080.0f / static_cast<float>(h);
}

void Flick::OnMouseDown() {
    originSize_ = {static_cast<float>(width), static_cast<float>(height)};
    multFactor_ = ReferenceScale(width, height);
    startPosition_ = engine::Input::MousePosition();
    startTime_ = engine::Time::TimeSinceStart();
    pressed_ = true;
}

void Flick::OnMouseUp() {
    // A release without a press here has no start values to measure from.
    if (!pressed_) return;
    pressed_ = false;
    const engine::Vector2 moved = engine::Input::MousePosition() - startPosition_;
    float elapsed = static_cast<float>(engine::Time::TimeSinceStart() - startTime_);
    // Pressed and let go within one frame, or while game time stands: one frame's real time, so a moved
    // pointer gives a large but finite speed.
    if (elapsed <= 0) elapsed = engine::Time::UnscaledDeltaTime();
    if (elapsed <= 0) return;
    // The sum of both axes carries the sign: a move of +300 and +200 in 0.5 s at scale 1 gives
    // 1000. The threshold ignores the sign, but the event passes it on.
    const float speed = multFactor_ * (moved.x + moved.y) / elapsed;
    if (std::abs(speed) >= minSpeed) ZestLib::EventExtensions::SafeInvoke(onFlick, speed);
}

ZS_REFLECT(Flick) {
    using T = Flick;
    type.Base<engine::Behaviour>()
        .Field("onFlick", &T::onFlick)
        .Field("minSpeed", &T::minSpeed)
        .Field("width", &T::width)
        .Field("height", &T::height);
}
