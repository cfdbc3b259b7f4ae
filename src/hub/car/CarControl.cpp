/*
 * Turns one finger or the mouse into driving, dragging and throwing a 2D physics car. Each frame,
 * Update tests the wheels against the ground and reads the pointer into _inputX, _destination and
 * the flags _isTouchingCar, _canDrag and _drift. FixedUpdate then acts on these: Accelerate moves
 * the body and Rotate turns it. carStatu ties the two sides together, and while it is TurnOver,
 * Accelerate neither drives, drags nor throws. Start must run first, as it gathers the bodies,
 * joints and colliders and loads the car's configuration.
 */
#include "hub/car/CarControl.h"

#include "hub/avatar/CarData.h"
#include "hub/car/CarConfigInfoManager.h"
#include "widgets/camera/FollowCameraTag.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/events/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Joints2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <cmath>

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr Vector2 kCenterOfMassShift{-0.1f, -0.2f};

// Degrees away from upright, from 0 to 180, whichever way the car leans: a rotation of 350 gives
// 10.
float Tilt(float rotation) { return std::fabs(Mathf::DeltaAngle(0, rotation)); }
} // namespace

engine::Camera* CarControl::TargetCamera() const {
    if (engine::Camera* c = __targetCamera.Get()) return c;
    return FollowCameraTag::Camera();
}

// Height of the car's pivot above its nadir: a pivot at y 2 and a nadir at 1.4 give 0.6. Without a
// nadir it is 0.
float CarControl::YOffset() const {
    const engine::Transform* n = nadir.Get();
    return n ? Owner()->GetTransform()->Position().y - n->Position().y : 0;
}

float CarControl::ForwardAngle() const {
    const engine::Rigidbody2D* body = _carRigidbody.Get();
    // A body's rotation can run past a full turn, so it is wrapped to the half turn either side of
    // 0: 370 becomes 10. GroundedSpeed compares the result with a range of slopes and needs it
    // wrapped.
    return body ? Mathf::DeltaAngle(0, body->Rotation()) : 0;
}

bool CarControl::IsUITouch() const {
    const engine::EventSystem* events = engine::EventSystem::Current();
    // The touch count keeps a mouse pointer over the UI from counting as a UI touch.
    return events && engine::Input::TouchCount() > 0 && events->IsPointerOverUI();
}

engine::Routine CarControl::IEWaitFrame(std::function<void()> action, int frameCount) {
    for (int i = 0; i < frameCount; ++i) co_await engine::EndOfFrame{};
    if (action) action();
}

void CarControl::Start() {
    if (!TargetCamera()) {
        engine::Debug::LogWarning("we must need a camera to calculate the touch position on some devices", Owner());
        warnedNoCamera_ = true;
    }
    _engineSound.Reset(GetComponent<engine::AudioSource>());
    _carRigidbody.Reset(GetComponent<engine::Rigidbody2D>());
    if (auto* capsule = Owner()->GetComponentInChildren<engine::CapsuleCollider2D>()) {
        // The capsule stays off for the first five frame ends. The routine holds a Ref and checks
        // it again before switching the collider back on.
        capsule->SetEnabled(false);
        engine::Ref<engine::CapsuleCollider2D> held(capsule);
        StartRoutine(IEWaitFrame([held] { if (auto* c = held.Get()) c->SetEnabled(true); }, 5));
    }
    // Configure takes joint 0 as the front one and joint 1 as the rear, so the order of the joints
    // among the children matters.
    for (auto* joint : Owner()->GetComponentsInChildren<engine::WheelJoint2D>()) _arrWheelJoint2Ds.emplace_back(joint);
    for (const auto& wheel : wheels) {
        engine::Transform* t = wheel.Get();
        // A missing wheel or component still adds an empty entry, which keeps the indices of
        // wheels, _wheelRigidbodys and wheelColliders_ aligned.
        _wheelRigidbodys.emplace_back(t ? t->Owner()->GetComponent<engine::Rigidbody2D>() : nullptr);
        wheelColliders_.emplace_back(t ? t->Owner()->GetComponent<engine::Collider2D>() : nullptr);
    }
    if (_arrWheelJoint2Ds.size() < 2 || wheels.size() < 2)
        engine::Debug::LogError("CarControl: a car needs two wheel joints and two wheels; it drives without suspension", Owner());
    Configure();
    if (engine::Rigidbody2D* body = _carRigidbody.Get()) {
        // The scale must be read before the first drag, which sets it to 0; read later, the car
        // would be given no gravity back.
        _gravityScale = body->GravityScale();
        // The shift is relative to the centre the body already has: (0, 0.5) becomes (-0.1, 0.3).
        // The lower centre makes the car harder to tip.
        body->SetCenterOfMass(body->CenterOfMass() + kCenterOfMassShift);
    } else {
        engine::Debug::LogError("CarControl: the car has no rigid body", Owner());
    }
    // Starting from the real contact keeps a car that begins on the ground from raising
    // OnStartLanded at once.
    _lastWheelIsGrounded = AnyWheelTouches();
    carStatu = EnumCarStatu::Default;
}

void CarControl::Configure() {
    CarConfigInfoManager* manager = CarConfigInfoManager::Instance();
    if (!wheelMaterial_) wheelMaterial_ = std::make_shared<engine::PhysicsMaterial2D>();
    if (manager) {
        whatIsGround = manager->ground;
        carLayer = manager->carBody;
        // The object's name serves as the car type, so renaming the object changes which row it
        // gets.
        _carConfigInfo = manager->GetConfigInfo(GetComponent<CarData>(), Owner()->Name(), wheelMaterial_.get());
    } else {
        _carConfigInfo = CarConfigInfo(Owner()->Name());
    }
    if (engine::Rigidbody2D* body = _carRigidbody.Get()) body->SetMass(_carConfigInfo.bodyMass);
    // Suspensions, wheel masses and the wheel material wait two frame ends, while the body mass
    // above applies at once. The routine captures this and so relies on the component still being
    // there.
    StartRoutine(IEWaitFrame(
        [this] {
            // The check covers the fixed indices 0 and 1 below; _wheelRigidbodys has one entry for
            // each wheel. The material that follows needs no such pair and goes to whatever
            // colliders exist.
            if (_arrWheelJoint2Ds.size() >= 2 && wheels.size() >= 2) {
                auto suspend = [](engine::WheelJoint2D* joint, const JointSuspension2DInfo& info) {
                    if (joint) joint->SetSuspension({info.dampingRatio, info.frequency, info.angle});
                };
                suspend(_arrWheelJoint2Ds[0].Get(), _carConfigInfo.jointSuspension2DFront);
                suspend(_arrWheelJoint2Ds[1].Get(), _carConfigInfo.jointSuspension2DBehind);
                if (auto* w = _wheelRigidbodys[0].Get()) w->SetMass(_carConfigInfo.frontWheelMass);
                if (auto* w = _wheelRigidbodys[1].Get()) w->SetMass(_carConfigInfo.behindWheelMass);
            }
            for (const auto& c : wheelColliders_)
                if (auto* collider = c.Get()) collider->SetSharedMaterial(wheelMaterial_);
        },
        2));
}

bool CarControl::AnyWheelTouches() const {
    for (const auto& c : wheelColliders_)
        if (const auto* collider = c.Get(); collider && collider->IsTouchingLayers(whatIsGround)) return true;
    return false;
}

// The first touching wheel settles the result and ends the loop. _singleWheelGrounded is then set
// if some other wheel is not touching, so it is never true without _wheelIsGrounded.
void CarControl::GroundTest() {
    _wheelIsGrounded = false;
    _singleWheelGrounded = false;
    for (std::size_t i = 0; i < wheelColliders_.size(); ++i) {
        const auto* collider = wheelColliders_[i].Get();
        if (!collider || !collider->IsTouchingLayers(whatIsGround)) continue;
        _wheelIsGrounded = true;
        // _lastWheelIsGrounded makes each event fire on a change and not on every frame of
        // contact.
        if (!_lastWheelIsGrounded) {
            _lastWheelIsGrounded = true;
            OnStartLanded.Invoke();
        }
        for (std::size_t j = 0; j < wheelColliders_.size(); ++j) {
            const auto* other = wheelColliders_[j].Get();
            if (j != i && (!other || !other->IsTouchingLayers(whatIsGround))) _singleWheelGrounded = true;
        }
        break;
    }
    // Leaving the ground is noted only while the finger holds the car. After driving off a ramp
    // _lastWheelIsGrounded stays true, so coming down again raises no OnStartLanded.
    if (_lastWheelIsGrounded && !_wheelIsGrounded && _isTouchingCar) {
        _lastWheelIsGrounded = false;
        OnStartOffGround.Invoke();
    }
}

// The order matters. HandleInput uses the ground flags of this frame to decide on a pick-up, and
// EngineSound uses the _canDrag it leaves. The override comes after the input so that it can undo
// a touch just begun: that press set the state to Touching, so the change to NaturalDrop is not
// skipped as a repeat.
void CarControl::Update() {
    GroundTest();
    HandleInput();
    if (_overrideDestination.Get()) SetCarStatu(EnumCarStatu::NaturalDrop, true);
    EngineSound();
}

// Ends the hold without a throw and gives the bodies their gravity back. A finger still down
// counts as throttle from the next frame on, as _isTouchingCar is now false.
void CarControl::StopTouching() {
    _isTouchingCar = false;
    _canDrag = false;
    SwitchRigidbodyAndWheelJoint(true);
}

void CarControl::HandleInput() {
    // Cleared every frame, so throttle lasts only as long as the finger is held beside the car.
    _inputX = 0;
    engine::Camera* camera = TargetCamera();
    engine::Rigidbody2D* body = _carRigidbody.Get();
    if (!camera || !body) {
        if (!camera && !warnedNoCamera_) {
            engine::Debug::LogWarning("we must need a camera to calculate the touch position on some devices", Owner());
            warnedNoCamera_ = true;
        }
        return;
    }
    const bool pressed = engine::Input::GetMouseButtonDown(0);
    const bool held = engine::Input::GetMouseButton(0);
    const bool released = engine::Input::GetMouseButtonUp(0);
    // The UI blocks new presses and throttle. A hold on the car goes on across it, and a release
    // always gets through, so a drag cannot be left hanging.
    if ((pressed || (held && !_isTouchingCar)) && IsUITouch()) return;

    const Vector3 carPosition = Owner()->GetTransform()->Position();
    const Vector2 mouse = engine::Input::MousePosition();
    // ScreenToWorldPoint needs the distance from the camera to the car's plane: a camera at z -10
    // and a car at z 0 give 10.
    const float depth = carPosition.z - camera->Owner()->GetTransform()->Position().z;
    const Vector3 world = camera->ScreenToWorldPoint({mouse.x, mouse.y, depth});
    const Vector2 touch{world.x, world.y};
    const Vector2 bodyPosition = body->Position();

    if (pressed) {
        _currentTouchPoint = _lastTouchPoint = touch;
        // A throw that the physics step has not yet used up blocks a new grab.
        if (!_drift && engine::Physics2D::OverlapPoint(touch, carLayer)) {
            OnTouchStart.Invoke();
            _isTouchingCar = true;
            _canDrag = false;
            carStatu = EnumCarStatu::Touching;
        }
    } else if (held) {
        _currentTouchPoint = touch;
        if (_isTouchingCar) {
            // In the air the car is picked up at once. On the ground the finger must be at least
            // 0.05 above the body's position and have risen more than 0.05 since the previous
            // frame. With the body at y 1, a move from 1.00 to 1.08 lifts it, while a slow 0.03
            // per frame never does.
            if (!_canDrag && (!_wheelIsGrounded ||
                              (touch.y >= bodyPosition.y + 0.05f && touch.y - _lastTouchPoint.y > 0.05f))) {
                _canDrag = true;
                SwitchRigidbodyAndWheelJoint(false);
            }
            if (_canDrag) _destination = touch;
            _lastTouchPoint = touch;
            // The hold ends when the finger leaves by the sides or the bottom, or enters the
            // ground. The top is not tested here, because Accelerate caps the height.
            const Vector3 viewport = camera->ScreenToViewportPoint({mouse.x, mouse.y, 0});
            if (viewport.y < 0.01f || viewport.x < 0 || viewport.x > 1 ||
                engine::Physics2D::OverlapCircle(touch, 0.01f, whatIsGround))
                StopTouching();
        } else {
            // Throttle grows with the square of the finger's distance from the car across the
            // screen. A finger at 0.9 and a car at 0.5 give 0.64. Within about 0.05 of the screen
            // width the result is at most 0.01, which IsUserApplyingForce treats as no input.
            const float px = camera->ScreenToViewportPoint({mouse.x, mouse.y, 0}).x;
            const float cx = camera->WorldToViewportPoint(carPosition).x;
            const float reach = 2 * (px - cx);
            _inputX = (px > cx ? 1.0f : -1.0f) * reach * reach;
        }
    } else if (released) {
        // TryThrow only records the throw. _canDrag has to be cleared here, since Accelerate tries
        // the drag before the throw. A touch that never became a drag ends without an event or a
        // change of state.
        if (_canDrag) {
            _destination = touch;
            TryThrow(bodyPosition);
            OnTouchEnd.Invoke();
            _canDrag = false;
            SwitchRigidbodyAndWheelJoint(true);
            carStatu = EnumCarStatu::NaturalDrop;
        }
        _isTouchingCar = false;
    }
}

// Decides whether a release is a throw and stores its force for the next physics step. Only a
// release above the body counts. The direction runs from the body to the finger, and the length
// comes either from the flick or from the distance.
void CarControl::TryThrow(Vector2 body) {
    const Vector2 toTarget = _destination - body;
    // The flick's speed divides by the frame time: with none (paused) there is no throw to make.
    const float dt = engine::Time::DeltaTime();
    if (toTarget.y <= 0 || dt <= 0) return;
    const float distance = toTarget.Magnitude();
    const Vector2 direction = distance > 0 ? toTarget / distance : Vector2{};
    if (engine::Input::TouchCount() > 0) {
        const Vector2 movement = engine::Input::Touches()[0].deltaPosition;
        const float moved = movement.Magnitude();
        // The finger's movement in its last frame sets the strength, held to 0.1..6. With a frame
        // time of 0.02, a movement of 3 is a speed of 150 and gives a force of length 3.
        if (moved / dt > 1) {
            const Vector2 f = direction * Mathf::Clamp(moved, 0.1f, 6.0f);
            _driftForce = {f.x, f.y, 0};
            _drift = true;
        }
    }
    // A mouse, or a finger too slow for a flick, can still throw if released more than 6 units
    // away with the wheels off the ground. A distance of 7 gives length 7, and 10 gives 8.
    if (!_drift && distance > 6 && !_wheelIsGrounded) {
        const Vector2 f = direction * Mathf::Clamp(distance, 6.0f, 8.0f);
        _driftForce = {f.x, f.y, 0};
        _drift = true;
    }
    if (_drift) OnTouchDrift.Invoke();
}

void CarControl::EngineSound() {
    engine::AudioSource* sound = _engineSound.Get();
    const engine::Rigidbody2D* body = _carRigidbody.Get();
    if (!sound || !body) return;
    float factor = 0;
    // Dragging holds the factor at half. On the ground it follows forward speed: 10 out of 20
    // gives 0.5 and a target pitch of 2.5. Reversing clamps to 0 and, like being in the air, lets
    // the pitch sink towards 1.
    if (_canDrag)
        factor = 0.5f;
    else if (_wheelIsGrounded && _carConfigInfo.maxSpeed > 0)
        factor = Mathf::Clamp01(body->Velocity().x / _carConfigInfo.maxSpeed);
    sound->pitch = Mathf::Lerp(sound->pitch, kMinPitch + factor * (kMaxPitch - kMinPitch), 3 * engine::Time::DeltaTime());
}

void CarControl::FixedUpdate() {
    // Accelerate and Rotate use the body without checking it, so they rely on this test.
    if (!_carRigidbody.Get()) return;
    const float dt = engine::Time::FixedDeltaTime();
    Accelerate(dt);
    Rotate(dt);
}

void CarControl::Accelerate(float dt) {
    engine::Rigidbody2D* body = _carRigidbody.Get();
    const CarConfigInfo& c = _carConfigInfo;
    if (carStatu != EnumCarStatu::TurnOver) {
        if (_canDrag) {
            accelerationState = "Drag";
            carStatu = EnumCarStatu::Touching;
            const Vector2 position = body->Position();
            // With a step of 0.02 the target lies 0.7 of the way to the finger. The limits grow
            // with the gap: 1.5 units across gives 15, then 1500, and times dt a top speed of 30.
            const Vector2 target = Vector2::Lerp(position, _destination, 35 * dt);
            const float limitX = Mathf::Clamp(10 * std::fabs(target.x - position.x), 10.0f, 20.0f) * 100;
            const float limitY = Mathf::Clamp(3 * std::fabs(target.y - position.y), 0.0f, 20.0f) * 100;
            // Zeroed each step, so the smoothing carries no speed over from the step before.
            _refCurrentVelocity = {};
            const Vector2 smoothed{
                Mathf::SmoothDamp(position.x, target.x, _refCurrentVelocity.x, dt, limitX * dt, dt),
                Mathf::SmoothDamp(position.y, target.y, _refCurrentVelocity.y, dt, limitY * dt, dt)};
            // Keeps the zenith within the top of the view: an orthographic size of 5, a camera at
            // y 1 and a zenith 0.5 above the pivot give 5.5. Without a camera there is no cap.
            float ceiling = Mathf::Infinity;
            if (const engine::Camera* camera = TargetCamera())
                ceiling = camera->OrthographicSize() + camera->Owner()->GetTransform()->Position().y -
                          (zenith.Get() ? zenith->LocalPosition().y : 0);
            if (smoothed.y > ceiling)
                body->MovePosition({smoothed.x, ceiling});
            else if ((smoothed - position).Magnitude() < 0.4f)
                body->SetPosition(smoothed);
            else
                body->MovePosition(smoothed);
        } else if (_drift) {
            carStatu = EnumCarStatu::Lift;
            // Cleared before the ground test, so a throw is used up even if a wheel touches by now
            // and no force is applied.
            _drift = false;
            accelerationState = "Drift";
            if (!_wheelIsGrounded) {
                Vector2 force{_driftForce.x, _driftForce.y};
                // A nearly vertical throw goes straight up; the test reads the throw's own direction.
                const float angle = std::atan2(force.y, force.x) * kRadToDeg;
                // A force of (0.5, 6) points at about 85 degrees, so it becomes (0, 18) and then
                // an impulse of 540 straight up.
                if (std::fabs(angle - 90) <= 10) force = {0, 3 * force.y};
                body->AddForce(force * 30, engine::ForceMode2D::Impulse);
            }
        } else if (_wheelIsGrounded && !_singleWheelGrounded) {
            carStatu = EnumCarStatu::NormalRun;
            Vector2 velocity = body->Velocity();
            const float v = velocity.x;
            const bool throttle = IsUserApplyingForce();
            accelerationState = throttle ? "Normal" : "Decelerating";
            const float next = GroundedSpeed(c, v, throttle ? _inputX : 0, ForwardAngle(), currentSpeed);
            // Coasting always writes the velocity. Under throttle an unchanged speed, as at the
            // top speed, leaves the body alone.
            if (!throttle || std::fabs(next - v) > 0.01f) {
                velocity.x = next;
                body->SetVelocity(velocity);
            }
        }
    }
    currentSpeed = body->Velocity().x;
}

float CarControl::GroundedSpeed(const CarConfigInfo& c, float v, float inputX, float forwardAngle, float currentSpeed) {
    // With minSpeed 0.6 and deceleration 0.4, a speed of 10 coasts to 9.6 and one of 0.3 stops at
    // once. Without that band the car would swing back and forth around 0.
    if (std::fabs(inputX) <= 0.01f) return v > c.minSpeed ? v - c.deceleration : v < -c.minSpeed ? v + c.deceleration : 0;
    float a = v < c.maxSpeed ? c.acceleration : 0;
    // Taken before the slope doubles a, so the doubling helps only forward drive. Backward
    // throttle brakes by the deceleration while rolling forward and otherwise adds the
    // acceleration, up to the reverse limit: -9.8 less 0.5 becomes -10.
    const float d = v > c.minSpeed ? c.deceleration : a;
    if (forwardAngle > 10 && forwardAngle < 60 && currentSpeed < 15 * c.minSpeed) a = 2 * c.acceleration;
    return inputX > 0 ? v + a : std::max(-c.reverseMaxSpeed, v - d);
}

// Rotations are set, not moved: a body's one-step move holds its linear motion for the step, which would
// stop the car in the air.
void CarControl::Rotate(float dt) {
    engine::Rigidbody2D* body = _carRigidbody.Get();
    const CarConfigInfo& c = _carConfigInfo;
    const float rotation = body->Rotation();
    const float tilt = Tilt(rotation);
    if (_wheelIsGrounded && _singleWheelGrounded) {
        // Rolling forward on one wheel, the body is turned by -frontForce until its spin reaches
        // -30 degrees per second, then pushed back by backForce. Otherwise a tilt above 30 is
        // eased towards level, from 40 to 36 in a step of 0.02.
        if (body->Velocity().x > c.minSpeed)
            body->AddTorque(body->AngularVelocity() > -30 ? -c.frontForce : c.backForce);
        else if (tilt > 30)
            body->SetRotation(Mathf::LerpAngle(rotation, 0, 5 * dt));
        return;
    }
    if (_wheelIsGrounded) return;
    // No wheel touches, but the slow body does, so the car is lying on itself. Passing false
    // repeats the turn-over on every such step, which rights the car a little more and restarts
    // the wait in TurnOverCheck.
    if (body->Velocity().Magnitude() < c.minSpeed && body->IsTouchingLayers(whatIsGround)) {
        if (tilt > 90) SetCarStatu(EnumCarStatu::TurnOver, false);
        return;
    }
    // The car is moving or off the ground again, so the state that blocks Accelerate is lifted.
    if (carStatu == EnumCarStatu::TurnOver) carStatu = EnumCarStatu::NormalRun;
    if (!_isTouchingCar) {
        // The tilt is above 15 here, so the clamp gives its upper bound: 15 degrees per second, or
        // 0.3 in a step of 0.02.
        if (tilt > 15 && IsUserApplyingForce())
            body->SetRotation(Mathf::MoveTowardsAngle(rotation, 0, Mathf::Clamp(tilt, 1.0f, 15.0f) * dt));
        return;
    }
    const Vector2 d = _destination - body->Position();
    // The nose follows the finger only when it is more than 2 units ahead; otherwise the car
    // levels out. An offset of (3, 3) gives 45 degrees, and (3, 9) is cut from about 72 to 60.
    const float goal = d.x <= 2 ? 0 : Mathf::Clamp(std::atan2(d.y, d.x) * kRadToDeg, -60.0f, 60.0f);
    body->SetRotation(Mathf::LerpAngle(rotation, goal, 10 * dt));
}

// False prepares for a drag: no gravity, no speed, motors on. True gives gravity back and turns
// the motors off. The bodies are gathered on the first call only, so one added later is not
// switched, and all of them get the scale read from the car's own body.
void CarControl::SwitchRigidbodyAndWheelJoint(bool active) {
    if (!bodiesGathered_) {
        bodiesGathered_ = true;
        for (auto* rb : Owner()->GetComponentsInChildren<engine::Rigidbody2D>()) _rigidbody2dArray.emplace_back(rb);
    }
    for (const auto& r : _rigidbody2dArray) {
        engine::Rigidbody2D* rb = r.Get();
        if (!rb) continue;
        if (active) {
            rb->SetGravityScale(_gravityScale);
        } else {
            rb->SetGravityScale(0);
            rb->SetVelocity({});
        }
    }
    for (const auto& j : _arrWheelJoint2Ds)
        if (auto* joint = j.Get()) joint->SetUseMotor(!active);
}

void CarControl::SetDestination(engine::Transform* destination) { _overrideDestination.Reset(destination); }

// With returnWhenNoChange set, a repeated state skips the side effects as well. The turn-over must
// therefore pass false, since each call turns the car only part of the way.
void CarControl::SetCarStatu(EnumCarStatu statu, bool returnWhenNoChange) {
    if (returnWhenNoChange && statu == carStatu) return;
    if (statu == EnumCarStatu::TurnOver) {
        // By angle, not by the right direction: a car flat on its roof points straight back, where a blend
        // of directions never turns.
        if (engine::Rigidbody2D* body = _carRigidbody.Get())
            body->SetRotation(Mathf::LerpAngle(body->Rotation(), 0, 5 * engine::Time::DeltaTime()));
        turnOverWait_ = 2;
        // One check runs at a time; further turn-overs only reset its counter.
        if (!turnOverChecking_) {
            turnOverChecking_ = true;
            StartRoutine(TurnOverCheck());
        }
    } else if (statu == EnumCarStatu::NaturalDrop) {
        // Drops a throw still waiting for the physics step, which would otherwise launch the car
        // after the drop.
        _drift = false;
        StopTouching();
    }
    carStatu = statu;
}

engine::Routine CarControl::TurnOverCheck() {
    // 2 frame ends after the last turn-over, and on while the car still lies on the ground turned over.
    for (;;) {
        co_await engine::EndOfFrame{};
        // Once the counter has run out it stays at or below 0, so the test below runs at every
        // frame end until a new turn-over sets it back to 2.
        if (--turnOverWait_ > 0) continue;
        const engine::Rigidbody2D* body = _carRigidbody.Get();
        const bool lying = body && body->IsTouchingLayers(whatIsGround);
        if (!lying && carStatu != EnumCarStatu::Default) carStatu = EnumCarStatu::Default;
        // Also ends when other code has moved the state on, leaving that state untouched if the
        // car is still lying.
        if (!lying || carStatu != EnumCarStatu::TurnOver) break;
    }
    turnOverChecking_ = false;
}

ZS_REFLECT(CarControl) {
    using C = CarControl;
    // YOffset, IsUserApplyingForce and ForwardAngle are registered through their getters alone, as
    // they are computed and have no setter.
    type.Base<engine::Behaviour>()
        .Field("OnTouchStart", &C::OnTouchStart)
        .Field("OnTouchDrift", &C::OnTouchDrift)
        .Field("OnTouchEnd", &C::OnTouchEnd)
        .Field("OnStartOffGround", &C::OnStartOffGround)
        .Field("OnStartLanded", &C::OnStartLanded)
        .Field("wheels", &C::wheels)
        .Field("nadir", &C::nadir)
        .Field("zenith", &C::zenith)
        .Field("leftEdge", &C::leftEdge)
        .Field("rightEdge", &C::rightEdge)
        .Field("__targetCamera", &C::__targetCamera)
        .Field("carStatu", &C::carStatu)
        .Field("currentSpeed", &C::currentSpeed)
        .Field("accelerationState", &C::accelerationState)
        .Field("_overrideDestination", &C::_overrideDestination)
        .Property("YOffset", &C::YOffset)
        .Property("IsUserApplyingForce", &C::IsUserApplyingForce)
        .Property("ForwardAngle", &C::ForwardAngle)
        .Method("SetDestination", &C::SetDestination)
        .Method("SetCarStatu", &C::SetCarStatu);
}
