/*
 * Turns a held pointer into a place that the fleeing components below this object run from. Each
 * held frame moves the target, hands it to them and restarts a countdown; once the pointer is up,
 * the countdown runs out and the target is taken away again.
 */
#include "activities/brightspot/BrightSpotFlee.h"

#include "activities/brightspot/BouncyObject.h"

#include "behaviours/movement/SeekAndFlee.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

using Fleer = Tessel::Tidbits::SeekAndFlee;

void BrightSpotFlee::Start() {
    // Nothing draws it: the target is only a place.
    target_.Reset(GetWorld()->CreateObject("Bright Spot", Owner()));
}

// Searched anew at each call, so bugs added or removed since are accounted for. The result is a
// shared member that the next call refills, so a loop over it must not call this again.
const std::vector<Fleer*>& BrightSpotFlee::Fleers() {
    fleers_.clear();
    Owner()->GetComponentsInChildren(fleers_);
    return fleers_;
}

void BrightSpotFlee::Flee(bool on) {
    engine::Transform* t = on && target_ ? target_->GetTransform() : nullptr;
    for (Fleer* s : Fleers()) s->fleeTarget.Reset(t);
    fleeing_ = on;
}

void BrightSpotFlee::Update() {
    // The countdown stands still too: bugs that flee when the pause begins keep their target until
    // it ends.
    if (paused_) return;
    if (engine::Input::GetMouseButtonDown(0)) onTap.Invoke();
    if (engine::Input::GetMouseButton(0)) {
        if (const engine::Camera* camera = engine::Camera::Main(); camera && target_) {
            const engine::Vector2 screen = engine::Input::MousePosition();
            const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
            // The depth is this object's own, not the camera's.
            target_->GetTransform()->SetPosition({world.x, world.y, Owner()->GetTransform()->Position().z});
        }
        Flee(true);
        letGoIn_ = kLetGoSeconds;
        return;
    }
    if (!fleeing_) return;
    letGoIn_ -= engine::Time::DeltaTime();
    if (letGoIn_ <= 0) Flee(false);
}

void BrightSpotFlee::ChangeSpeed(float speed) {
    for (Fleer* s : Fleers()) s->maxSpeed = speed;
}

void BrightSpotFlee::DecrementSpeed() {
    // A speed of 1.5 becomes 0.5 and then stays, so none is brought down to zero or below.
    for (Fleer* s : Fleers())
        if (s->maxSpeed > 1) s->maxSpeed -= 1;
}

void BrightSpotFlee::ScatterBugs() {
    for (BouncyObject* b : Owner()->GetComponentsInChildren<BouncyObject>()) b->Scatter();
}

ZS_REFLECT(BrightSpotFlee) {
    using T = BrightSpotFlee;
    type.Base<engine::Behaviour>()
        .Field("onTap", &T::onTap)
        .Property("Paused", &T::Paused)
        .Method("ChangeSpeed", &T::ChangeSpeed)
        .Method("DecrementSpeed", &T::DecrementSpeed)
        .Method("IsPauseable", &T::IsPauseable)
        .Method("Pause", &T::Pause)
        .Method("ScatterBugs", &T::ScatterBugs);
}
