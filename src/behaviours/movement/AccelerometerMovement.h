// AccelerometerMovement: steers its object sideways by tilt, the "Horizontal" keys or a touch on either half
// of the screen, and keeps it inside the main camera's view.
#pragma once

#include "foundation/helpers/ScreenBorder.h"

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class AccelerometerMovement : public engine::Behaviour {
public:
    float baseSpeed = 10;
    float speedMultiplier = 1;
    bool keepOnScreen = true;
    ZestLib::ScreenBorder screenBorder;

    static constexpr float kNoTilt = 0.1f;
    static constexpr float kKeyDivisor = 1.8f;
    static constexpr float kTouchInput = 0.25f;

    void Pause(bool pause) { paused_ = pause; }
    void SetKeepOnScreen(bool value) { keepOnScreen = value; }
    /// Uses a border owned by another component from now on, reading it each frame while that one lives.
    void ShareScreenBorder(const ZestLib::ScreenBorder* border, const engine::Component* owner);
    const ZestLib::ScreenBorder& Border() const;
    /// This frame's sideways input, -1 to 1.
    static float HorizontalInput();

protected:
    void Update() override;

private:
    bool paused_ = false;
    const ZestLib::ScreenBorder* sharedBorder_ = nullptr;
    engine::Ref<engine::Component> sharedOwner_;
};
