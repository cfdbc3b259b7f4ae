#include "engine/render/ParticleSystem.h"
#include "engine/reflect/Reflect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : Owner()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Stopped) {
            p.time_ = 0;
            p.lingering_ = 0;
        }
        if (p.state_ != State::Playing || !p.emitting_) p.emitting_ = true;
        p.state_ = State::Playing;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) {
        if (p.state_ == State::Stopped) return;
        p.emitting_ = false;
        p.lingering_ = 0;
        if (behavior == StopBehavior::StopEmittingAndClear || p.state_ == State::Paused) p.state_ = State::Stopped;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing && !p.emitting_) p.state_ = State::Stopped;
    });
}

void ParticleSystem::Awake() {
    if (main_.playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    if (state_ != State::Playing) return;
    const float dt = Time::DeltaTime();
    if (emitting_) {
        time_ += dt;
        if (time_ >= main_.duration) {
            if (main_.loop && main_.duration > 0) {
                while (time_ >= main_.duration) time_ -= main_.duration;
            } else {
                time_ = main_.duration;
                emitting_ = false;
                lingering_ = 0;
            }
        }
        return;
    }
    lingering_ += dt;
    if (lingering_ >= main_.startLifetime) state_ = State::Stopped;
}

} // namespace engine

ZS_REFLECT(engine::ParticleSystem::MainModule) {
    using M = engine::ParticleSystem::MainModule;
    type.Name("ParticleSystem.MainModule")
        .Field("duration", &M::duration)
        .Field("loop", &M::loop)
        .Field("playOnAwake", &M::playOnAwake)
        .Field("startLifetime", &M::startLifetime)
        .Field("startSpeed", &M::startSpeed)
        .Field("startSize", &M::startSize)
        .Field("startColor", &M::startColor)
        .Field("maxParticles", &M::maxParticles);
}

ZS_REFLECT(engine::ParticleSystem) {
    using engine::ParticleSystem;
    type.Base<engine::Behaviour>()
        .Property("Main", [](ParticleSystem& p) { return p.Main(); },
                  [](ParticleSystem& p, const ParticleSystem::MainModule& m) { p.Main() = m; })
        .Property("StartColor", &ParticleSystem::StartColor, &ParticleSystem::SetStartColor)
        .Property("IsPlaying", &ParticleSystem::IsPlaying)
        .Property("IsPaused", &ParticleSystem::IsPaused)
        .Property("IsStopped", &ParticleSystem::IsStopped)
        .Property("IsEmitting", &ParticleSystem::IsEmitting)
        .Property("Time", &ParticleSystem::PlaybackTime)
        .Method("Play", &ParticleSystem::Play)
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Clear", &ParticleSystem::Clear);
}
