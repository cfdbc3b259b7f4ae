// Flick: a press on the object's collider and its release make a flick, raised with its signed speed in
// pixels of a 1920 × 1080 reference screen per second when it is fast enough.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics2D.h"

class Flick : public engine::Behaviour, public engine::IMouseHandler {
public:
    Flick();

    ZestLib::SingleFloatEvent onFlick;
    float minSpeed = 500;
    /// The screen's size in pixels when the component was made.
    int width = 0;
    int height = 0;

    static constexpr float kWideAspect = 1.7777777f;

    /// Screen pixels to reference pixels for a screen of width × height.
    static float ReferenceScale(int width, int height);

    void OnMouseDown() override;
    void OnMouseUp() override;

private:
    engine::Vector2 startPosition_;
    double startTime_ = 0;
    engine::Vector2 originSize_;
    float multFactor_ = 1;
    bool pressed_ = false;
};
