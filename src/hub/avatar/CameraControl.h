// CameraControl: the garage camera; zooms onto the shown car's flag or wheels and back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenRunner.h"

class DiscreteSlider;
namespace engine {
class Camera;
}

class CameraControl : public engine::Behaviour {
public:
    static constexpr float kSeconds = 0.6f;
    static constexpr float kFlagSize = 1.4f;

    engine::Ref<DiscreteSlider> CarSlider;
    engine::Vector2 flagOffset{};

    void FocusOnFlag();
    void FocusOnWheels();
    void ReturnToDefault();

protected:
    void Start() override;

private:
    /// Position (own z kept) and size, linearly over kSeconds; a new move replaces one under way.
    void MoveTo(engine::Vector3 position, float size);
    engine::SceneObject* CurrentCar();

    engine::Ref<engine::Camera> _camera;
    engine::Vector3 _originalPosition;
    float _originalSize = 5;
    engine::TweenHandle move_, zoom_;
};
