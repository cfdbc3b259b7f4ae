/*
 * Simulates particles in a fixed-size pool. Play and its siblings only change the state; Update
 * does the work each frame, first ageing the live particles, then emitting new ones for the
 * stretch of cycle time that passed, then stopping the system once nothing is left. Live particles
 * are packed at the front of the pool and alive_ marks their end: Emit appends there and Age
 * closes gaps. state_ and emitting_ are read together, since Playing without emitting means that
 * the last particles are running out.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/reflect/Reflect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : Owner()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

// Live particles are left alone, so a new cycle can begin while those of the last one still fade.
// A seed other than 0 gives the same draws at every start.
void ParticleSystem::Restart() {
    time_ = 0;
    owed_ = 0;
    cycleStart_ = true;
    emitting_ = true;
    random_.InitState(randomSeed_ != 0 ? static_cast<std::uint32_t>(randomSeed_) : Random::Source().NextU32());
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // A paused system is not restarted and keeps its time; one that is already emitting is
        // left as it is.
        if (p.state_ == State::Stopped || (p.state_ == State::Playing && !p.emitting_)) p.Restart();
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
        // A paused system gets no ageing, so its particles would never die; it is cleared at once
        // under either behaviour. A playing one stays Playing until Update finds no particles
        // left.
        if (behavior == StopBehavior::StopEmittingAndClear || p.state_ == State::Paused) {
            p.state_ = State::Stopped;
            p.ClearParticles();
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        p.ClearParticles();
        // A paused system stays paused, and one still emitting goes on with an empty pool.
        if (p.state_ == State::Playing && !p.emitting_) p.state_ = State::Stopped;
    });
}

void ParticleSystem::Awake() {
    // Only this system, since each one has its own playOnAwake.
    if (main_.playOnAwake) Play(false);
}

// Works from the start values, not the last frame's, so nothing builds up. With fadeIn 0.25 and t
// 0.1 alpha is scaled by 0.4; with endSize 3 and t 0.5 the size doubles. Where the two fades
// overlap their factors multiply. The lifetime must be above 0, which Emit sees to.
void ParticleSystem::Shade(Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float alpha = 1;
    if (overLifetime_.fadeIn > 0 && t < overLifetime_.fadeIn) alpha *= t / overLifetime_.fadeIn;
    if (overLifetime_.fadeOut > 0 && t > 1 - overLifetime_.fadeOut) alpha *= (1 - t) / overLifetime_.fadeOut;
    p.color = p.startColor.WithAlpha(p.startColor.a * alpha);
    p.size = p.startSize * (1 + (overLifetime_.endSize - 1) * t);
}

void ParticleSystem::Emit(int count) {
    const auto capacity = static_cast<std::size_t>(std::max(main_.maxParticles, 0));
    // A changed maxParticles takes effect here, even when count is 0. Shrinking cuts off the
    // particles at the end, so alive_ has to come down with the pool.
    if (pool_.size() != capacity) {
        pool_.resize(capacity);
        alive_ = std::min(alive_, capacity);
    }
    if (main_.startLifetime <= 0) return;
    const float spread = std::clamp(shape_.angle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    for (int k = 0; k < count && alive_ < capacity; ++k) {
        Particle& p = pool_[alive_++];
        // A quarter turn is straight up, so an angle of 25 gives headings from 65 to 115 degrees.
        // The order of the random draws matters: changing it changes what a given seed produces.
        const float heading = Mathf::PI / 2 + random_.Range(-spread, spread);
        // The square root spreads points evenly by area: a draw of 0.25 lands at half the radius,
        // and the disc inside that holds a quarter of the area. Without it they would crowd the
        // centre.
        const float distance = shape_.radius * std::sqrt(random_.Value());
        const float around = random_.Range(0.0f, 2 * Mathf::PI);
        p.position = {distance * std::cos(around), distance * std::sin(around)};
        p.velocity = Vector2{std::cos(heading), std::sin(heading)} * main_.startSpeed;
        p.age = 0;
        p.lifetime = main_.startLifetime;
        p.startSize = main_.startSize;
        p.startColor = main_.startColor;
        // Sets size and colour now, because Age will not see this particle before the next frame.
        Shade(p);
    }
}

void ParticleSystem::EmitOver(float from, float to) {
    // At rate 10, a step of 0.25 s owes 2.5: 2 are emitted and 0.5 stays, so the next such step
    // emits 3. The cap keeps the cast to int in range.
    owed_ = std::min(owed_ + static_cast<double>(std::max(emission_.rateOverTime, 0.0f)) * (to - from), 1e6);
    const double due = std::floor(owed_);
    owed_ -= due;
    int count = static_cast<int>(due);
    // Leaving out `from` stops a burst on the border of two frames from firing twice. The first
    // step of a cycle includes it, or a burst at time 0 would never fire.
    for (const Burst& b : emission_.bursts)
        if ((cycleStart_ ? b.time >= from : b.time > from) && b.time <= to) count += std::max(b.count, 0);
    cycleStart_ = false;
    Emit(count);
}

void ParticleSystem::Age(float dt) {
    for (std::size_t i = 0; i < alive_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, so the pool order is not kept. The index does
            // not advance, because the one moved in has not been aged yet.
            p = pool_[--alive_];
            continue;
        }
        p.position += p.velocity * dt;
        Shade(p);
        ++i;
    }
}

void ParticleSystem::Update() {
    if (state_ != State::Playing) return;
    const float dt = Time::DeltaTime();
    if (dt <= 0) return;
    // Ageing comes before emission, so new particles are first shown at age 0 at their start
    // points.
    Age(dt);
    if (emitting_) {
        const float d = main_.duration;
        float to = time_ + dt;
        if (to < d) {
            EmitOver(time_, to);
            time_ = to;
        } else if (main_.loop && d > 0) {
            // Finishes this cycle, then carries the rest into the next: with duration 2, time 1.5
            // and a step of 1, it emits over 1.5 to 2 and then 0 to 0.5. The check for a duration
            // above 0 keeps fmod from dividing by zero.
            EmitOver(time_, d);
            to -= d;
            // Whole cycles within one frame (a very short duration): a few in full, the rest skipped.
            for (int k = 0; to >= d && k < 8; ++k, to -= d) {
                cycleStart_ = true;
                EmitOver(0, d);
            }
            to = std::fmod(to, d);
            cycleStart_ = true;
            EmitOver(0, to);
            time_ = to;
        } else {
            // The duration may have been lowered below the time already played; the max keeps the
            // range from running backwards.
            EmitOver(time_, std::max(d, time_));
            time_ = std::max(d, 0.0f);
            emitting_ = false;
        }
    }
    if (!emitting_ && alive_ == 0) state_ = State::Stopped;
}

Bounds ParticleSystem::LocalBounds() const {
    if (alive_ == 0) return {};
    // Starts at a live particle, so the object's origin is not drawn into the box by default.
    Bounds b({pool_[0].position.x, pool_[0].position.y, 0}, {});
    for (const Particle& p : Particles()) {
        const float h = p.size / 2;
        b.Encapsulate(Vector3{p.position.x - h, p.position.y - h, 0});
        b.Encapsulate(Vector3{p.position.x + h, p.position.y + h, 0});
    }
    return b;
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

ZS_REFLECT(engine::ParticleSystem::Burst) {
    using B = engine::ParticleSystem::Burst;
    type.Name("ParticleSystem.Burst").Field("time", &B::time).Field("count", &B::count);
}

ZS_REFLECT(engine::ParticleSystem::EmissionModule) {
    using E = engine::ParticleSystem::EmissionModule;
    type.Name("ParticleSystem.EmissionModule").Field("rateOverTime", &E::rateOverTime).Field("bursts", &E::bursts);
}

ZS_REFLECT(engine::ParticleSystem::ShapeModule) {
    using S = engine::ParticleSystem::ShapeModule;
    type.Name("ParticleSystem.ShapeModule").Field("angle", &S::angle).Field("radius", &S::radius);
}

ZS_REFLECT(engine::ParticleSystem::LifetimeModule) {
    using L = engine::ParticleSystem::LifetimeModule;
    type.Name("ParticleSystem.LifetimeModule")
        .Field("fadeIn", &L::fadeIn)
        .Field("fadeOut", &L::fadeOut)
        .Field("endSize", &L::endSize);
}

ZS_REFLECT(engine::ParticleSystem) {
    using engine::ParticleSystem;
    // The fields cover the settings only; time, state and live particles are not among them. The
    // "Main" getter returns a copy, so a changed module takes effect only when it is set back.
    type.Base<engine::Renderer>()
        .Field("main", &ParticleSystem::main_)
        .Field("emission", &ParticleSystem::emission_)
        .Field("shape", &ParticleSystem::shape_)
        .Field("overLifetime", &ParticleSystem::overLifetime_)
        .Field("sprite", &ParticleSystem::sprite_)
        .Field("randomSeed", &ParticleSystem::randomSeed_)
        .Property("Main", [](ParticleSystem& p) { return p.Main(); },
                  [](ParticleSystem& p, const ParticleSystem::MainModule& m) { p.Main() = m; })
        .Property("StartColor", &ParticleSystem::StartColor, &ParticleSystem::SetStartColor)
        .Property("IsPlaying", &ParticleSystem::IsPlaying)
        .Property("IsPaused", &ParticleSystem::IsPaused)
        .Property("IsStopped", &ParticleSystem::IsStopped)
        .Property("IsEmitting", &ParticleSystem::IsEmitting)
        .Property("Time", &ParticleSystem::PlaybackTime)
        .Property("ParticleCount", &ParticleSystem::ParticleCount)
        .Method("Play", &ParticleSystem::Play)
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Clear", &ParticleSystem::Clear);
}
