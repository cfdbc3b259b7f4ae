// CarControl: drives a physics car with one finger: hold beside it to drive, pull it up to drag it, flick
// to throw it; it rights itself in the air and tips over a single grounded wheel.
#pragma once

#include "hub/car/CarConfigInfo.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CarData;
namespace engine {
class AudioSource;
class Camera;
class Collider2D;
class PhysicsMaterial2D;
class Rigidbody2D;
class Transform;
class WheelJoint2D;
} // namespace engine

class CarControl : public engine::Behaviour {
public:
    static constexpr float kMinPitch = 1;
    static constexpr float kMaxPitch = 4;

    engine::SceneEvent<> OnTouchStart;
    engine::SceneEvent<> OnTouchDrift;
    engine::SceneEvent<> OnTouchEnd;
    engine::SceneEvent<> OnStartOffGround;
    engine::SceneEvent<> OnStartLanded;

    /// Front first.
    std::vector<engine::Ref<engine::Transform>> wheels;
    engine::Ref<engine::Transform> nadir, zenith, leftEdge, rightEdge;
    engine::Ref<engine::Camera> __targetCamera;

    /// Set directly by the road menu; see SetDestination.
    engine::Ref<engine::Transform> _overrideDestination;

    EnumCarStatu carStatu = EnumCarStatu::Default;
    /// The body's horizontal velocity after the last physics step.
    float currentSpeed = 0;
    /// "Drag", "Drift", "Normal" or "Decelerating".
    std::string accelerationState = "Normal";

    /// The set camera, else the follow camera.
    engine::Camera* TargetCamera() const;
    float YOffset() const;
    bool IsUserApplyingForce() const { return std::abs(_inputX) > 0.01f; }
    /// Degrees of the body's right direction.
    float ForwardAngle() const;
    bool IsUITouch() const;
    float InputX() const { return _inputX; }
    bool IsTouchingCar() const { return _isTouchingCar; }
    bool IsDragging() const { return _canDrag; }
    bool ThrowPending() const { return _drift; }
    engine::Vector3 DriftForce() const { return _driftForce; }
    bool WheelIsGrounded() const { return _wheelIsGrounded; }
    bool SingleWheelGrounded() const { return _singleWheelGrounded; }
    const CarConfigInfo& ConfigInfo() const { return _carConfigInfo; }
    engine::Transform* OverrideDestination() const { return _overrideDestination.Get(); }
    /// The car's own wheel material, shared by its wheels.
    const std::shared_ptr<engine::PhysicsMaterial2D>& WheelMaterial() const { return wheelMaterial_; }

    /// The grounded car's next horizontal velocity for one physics step from `v`: with throttle it rises by
    /// the acceleration (twice that up a slope of 10..60 degrees at low speed) below maxSpeed, or falls to
    /// the reverse limit; without, it slows by the deceleration and stops inside ±minSpeed.
    static float GroundedSpeed(const CarConfigInfo& c, float v, float inputX, float forwardAngle, float currentSpeed);

    /// While set, every frame ends with the car dropped, so it cannot be picked up or thrown.
    void SetDestination(engine::Transform* destination);
    void SetCarStatu(EnumCarStatu statu, bool returnWhenNoChange);
    /// Waits for the end of the frame `frameCount` times, then calls the action.
    engine::Routine IEWaitFrame(std::function<void()> action, int frameCount);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Configure();
    bool AnyWheelTouches() const;
    void GroundTest();
    void HandleInput();
    void EngineSound();
    void Accelerate(float dt);
    void Rotate(float dt);
    void SwitchRigidbodyAndWheelJoint(bool active);
    void StopTouching();
    void TryThrow(engine::Vector2 body);
    engine::Routine TurnOverCheck();

    CarConfigInfo _carConfigInfo;
    bool _isTouchingCar = false, _canDrag = false, _drift = false;
    bool _wheelIsGrounded = false, _singleWheelGrounded = false, _lastWheelIsGrounded = false;
    engine::Ref<engine::Rigidbody2D> _carRigidbody;
    std::vector<engine::Ref<engine::Rigidbody2D>> _wheelRigidbodys;
    std::vector<engine::Ref<engine::Collider2D>> wheelColliders_;
    std::vector<engine::Ref<engine::WheelJoint2D>> _arrWheelJoint2Ds;
    engine::Ref<engine::AudioSource> _engineSound;
    int whatIsGround = 0, carLayer = 0;
    float _inputX = 0;
    engine::Vector2 _destination, _lastTouchPoint, _currentTouchPoint;
    engine::Vector3 _driftForce;
    float _gravityScale = 1;
    std::vector<engine::Ref<engine::Rigidbody2D>> _rigidbody2dArray;
    bool bodiesGathered_ = false;
    engine::Vector2 _refCurrentVelocity;
    std::shared_ptr<engine::PhysicsMaterial2D> wheelMaterial_;
    bool warnedNoCamera_ = false;
    int turnOverWait_ = 0;
    bool turnOverChecking_ = false;
};
