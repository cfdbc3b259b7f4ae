/*
 * Builds a fresh path for each exit and hands it to a tween, which moves the object while two
 * callbacks turn it and report the end. DoRandomExit picks the clip first, because its length sets
 * the duration of the flight. The path then runs from the object's position through a fixed
 * waypoint and some random points in view to EndPosition. The update callback works out the
 * heading from lastPosition_, so that is set before the tween is made.
 */
#include "behaviours/movement/BalloonSplineExit.h"

#include "behaviours/audio/OwnAudioSource.h"

#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "engine/tween/TweenRunner.h"

#include <cmath>

namespace {
constexpr engine::Vector3 kWaypoint{7.38f, -3.6f, 0};
} // namespace

engine::AudioSource* BalloonSplineExit::Audio() {
    // Made on first need, so DoRandomExit also works before Start has run. The source is stopped
    // here and plays only when an exit starts it.
    if (!audio_.Get()) {
        engine::AudioSource* source = OwnAudioSource(*this);
        source->playOnAwake = false;
        source->Stop();
        audio_ = source;
    }
    return audio_.Get();
}

void BalloonSplineExit::Start() {
    Audio();
}

engine::Vector3 BalloonSplineExit::EndPosition() const {
    const float z = Owner()->GetTransform()->Position().z;
    const float r = engine::Random::Range(0.0f, 1.0f);
    // One draw picks the edge, a quarter of the range for each: 0.1 goes left, 0.3 right, 0.6 to
    // the bottom and 0.8 to the top.
    if (r < 0.25f) return {-13, static_cast<float>(engine::Random::Range(0, 9)), z};
    if (r < 0.5f) return {13, static_cast<float>(engine::Random::Range(0, 9)), z};
    return {static_cast<float>(engine::Random::Range(0, 12)), r < 0.75f ? -10.0f : 10.0f, z};
}

void BalloonSplineExit::DoRandomExit() {
    std::shared_ptr<engine::AudioClip> clip;
    if (!sfxClips.empty()) {
        const int n = static_cast<int>(sfxClips.size());
        // Brings an index set from outside into range, negative ones too: with 3 clips, -1 gives
        // -1, then 2, and the next exit uses 0.
        sfxIndex = ((sfxIndex % n) + n) % n;
        clip = sfxClips[static_cast<std::size_t>(sfxIndex)];
        sfxIndex = (sfxIndex + 1) % n;
    }
    engine::AudioSource* audio = Audio();
    audio->SetClip(clip);

    engine::Transform* t = Owner()->GetTransform();
    const engine::Vector3 own = t->Position();
    path_.clear();
    // The first and last points go in twice, as the spline's end controls.
    path_.push_back(own);
    path_.push_back(own);
    path_.push_back(kWaypoint);
    if (const engine::Camera* camera = engine::Camera::Main()) {
        for (int i = 0; i < kRandomPoints; ++i) {
            engine::Vector3 p = camera->ViewportToWorldPoint(
                {engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f), 0});
            p.z = own.z;
            path_.push_back(p);
        }
    }
    // Drawn once and stored, since a second call would give another point.
    const engine::Vector3 end = EndPosition();
    path_.push_back(end);
    path_.push_back(end);

    lastPosition_ = own;
    const float seconds = clip ? clip->Length() : kSilentFlight;
    // The callbacks hold a Ref, not this, so a tween that outlives the component finds null and
    // does nothing.
    engine::Ref<BalloonSplineExit> self(this);
    engine::TweenRunner::Of(*GetWorld())
        .Spline(Owner(), path_, seconds)
        .OnUpdate([self](float) {
            BalloonSplineExit* me = self.Get();
            if (!me) return;
            // Faces its way in the plane.
            engine::Transform* node = me->Owner()->GetTransform();
            const engine::Vector3 p = node->Position();
            const engine::Vector3 step = p - me->lastPosition_;
            // Without a move there is no heading; atan2(0, 0) would turn the object to angle 0.
            if (step.x != 0 || step.y != 0)
                node->SetEulerAngles({0, 0, std::atan2(step.y, step.x) * engine::Mathf::Rad2Deg});
            me->lastPosition_ = p;
        })
        .OnComplete([self] {
            if (BalloonSplineExit* me = self.Get()) me->onExitComplete.Invoke();
        });
    if (clip) audio->Play();
}

ZS_REFLECT(BalloonSplineExit) {
    using T = BalloonSplineExit;
    type.Base<engine::Behaviour>()
        .Field("sfxClips", &T::sfxClips)
        .Field("onExitComplete", &T::onExitComplete)
        .Field("sfxIndex", &T::sfxIndex)
        .Method("DoRandomExit", &T::DoRandomExit)
        .Method("EndPosition", &T::EndPosition);
}
