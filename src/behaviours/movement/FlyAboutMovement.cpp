/*
 * Turns the held pointer into a target for the SeekAndFlee, which does the actual moving. Start
 * makes a marker object, and Update places it under the pointer and sets it as the target, or
 * clears the target when there is nothing to follow. Pausing acts on both sides: Update stops
 * giving targets, and the SeekAndFlee is disabled.
 */
#include "behaviours/movement/FlyAboutMovement.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/events/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>

void FlyAboutMovement::Start() {
    // Kept for ResetScale, so it must be read before any mirroring.
    originalScale_ = Owner()->GetTransform()->LocalScale();
    marker_ = GetWorld()->CreateObject("FlyAboutTarget");
    seekAndAvoid_ = GetComponent<Tessel::Tidbits::SeekAndFlee>();
}

void FlyAboutMovement::Update() {
    Tessel::Tidbits::SeekAndFlee* seek = seekAndAvoid_.Get();
    if (!seek) return;
    // Leaves before the target is touched, so over UI it stays as it was.
    if (const engine::EventSystem* events = engine::EventSystem::Current();
        events && events->IsPointerOverUI())
        return;
    engine::SceneObject* marker = marker_.Get();
    const engine::Camera* camera = engine::Camera::Main();
    const bool held = engine::Input::GetMouseButton(0) || engine::Input::TouchCount() > 0;
    if (!held || paused_ || !marker || !camera) {
        seek->SetTarget(nullptr);
        return;
    }
    const engine::Vector2 pointer = engine::Input::MousePosition();
    const engine::Vector3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
    const float z = Owner()->GetTransform()->Position().z;
    // Each axis is clamped alone: with x limits -5 and 5, a pointer at 8 puts the marker at 5.
    // std::clamp needs each minimum to be no greater than its maximum. The own z keeps the marker
    // in the flyer's plane.
    marker->GetTransform()->SetPosition(
        {std::clamp(world.x, minCorner.x, maxCorner.x), std::clamp(world.y, minCorner.y, maxCorner.y), z});
    seek->SetTarget(marker->GetTransform());
}

void FlyAboutMovement::Pause(bool pause) {
    paused_ = pause;
    if (Tessel::Tidbits::SeekAndFlee* seek = seekAndAvoid_.Get()) seek->SetEnabled(!pause);
}

bool FlyAboutMovement::IsPauseable() const {
    const Tessel::Tidbits::SeekAndFlee* seek = seekAndAvoid_.Get();
    // False while paused as well, since Pause disables the SeekAndFlee.
    return seek && seek->Enabled();
}

void FlyAboutMovement::ReverseXScale() {
    engine::Transform* t = Owner()->GetTransform();
    engine::Vector3 s = t->LocalScale();
    // A toggle: a second call restores the first direction.
    s.x = -s.x;
    t->SetLocalScale(s);
}

void FlyAboutMovement::ResetScale() {
    Owner()->GetTransform()->SetLocalScale(originalScale_);
}

ZS_REFLECT(FlyAboutMovement) {
    using T = FlyAboutMovement;
    type.Base<engine::Behaviour>()
        .Field("minCorner", &T::minCorner)
        .Field("maxCorner", &T::maxCorner)
        .Method("Pause", &T::Pause)
        .Method("IsPauseable", &T::IsPauseable)
        .Method("ReverseXScale", &T::ReverseXScale)
        .Method("ResetScale", &T::ResetScale);
}
