// ParticleSystem: an emitter of short-lived sprite quads (rate and bursts, lifetime, start speed, size and
// colour, fading), drawn as one batch; with its play state.
#pragma once

#include "engine/core/Random.h"
#include "engine/image/Sprite.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace engine {

/// The state machine: Play starts (or resumes) it, Pause holds its time and its particles, Stop ends
/// emission and (StopEmittingAndClear) the particles at once. Playing covers both emitting and particles
/// still alive after emission stopped; a system stops playing once emission ended and its last particle
/// died. A system that does not loop stops emitting after `duration`.
///
/// Particles live in the object's own space (they move with it) in its x-y plane, in a pool of
/// `maxParticles` made when the size changes, never per frame. Time is the world's scaled time, so a
/// time scale of 0 holds them where they are. Random draws come from the system's own source, seeded at
/// each start from `randomSeed` (0: a seed drawn from the app-wide source).
class ParticleSystem : public Renderer {
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5;
        float startSpeed = 5;
        /// The larger side of a particle's quad, in the object's units.
        float startSize = 1;
        Color startColor = Color::White();
        int maxParticles = 1000;
    };
    /// `count` particles at once when a cycle's playback time reaches `time`.
    struct Burst {
        float time = 0;
        int count = 30;
    };
    struct EmissionModule {
        /// Particles per second while emitting; fractions carry over to later frames.
        float rateOverTime = 10;
        std::vector<Burst> bursts;
    };
    /// Directions spread up to `angle` degrees either side of the object's up (180: every way); start
    /// points are spread evenly over a disc of `radius` around the object.
    struct ShapeModule {
        float angle = 25;
        float radius = 1;
    };
    /// Over each particle's life: alpha rises from 0 over the first `fadeIn` and falls to 0 over the last
    /// `fadeOut` (fractions of the lifetime; 0: none), and the size goes from 1 to `endSize` times the
    /// start size.
    struct LifetimeModule {
        float fadeIn = 0;
        float fadeOut = 0;
        float endSize = 1;
    };

    struct Particle {
        Vector2 position, velocity; // in the object's own space
        float age = 0, lifetime = 1;
        float startSize = 1;
        Color startColor;
        // As of the last frame, with the lifetime module applied.
        float size = 1;
        Color color;
    };

    MainModule& Main() { return main_; }
    const MainModule& Main() const { return main_; }
    EmissionModule& Emission() { return emission_; }
    const EmissionModule& Emission() const { return emission_; }
    ShapeModule& Shape() { return shape_; }
    const ShapeModule& Shape() const { return shape_; }
    LifetimeModule& OverLifetime() { return overLifetime_; }
    const LifetimeModule& OverLifetime() const { return overLifetime_; }
    Color StartColor() const { return main_.startColor; }
    void SetStartColor(Color c) { main_.startColor = c; }
    /// The picture of every particle's quad; nothing is drawn without one.
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    int RandomSeed() const { return randomSeed_; }
    void SetRandomSeed(int seed) { randomSeed_ = seed; }

    /// withChildren also applies the call to the systems on descendant objects. Play after Stop (or after
    /// a cycle that does not loop ran out) starts a new cycle; after Pause it carries on.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    /// Removes the live particles; a system no longer emitting stops playing.
    void Clear(bool withChildren = true);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    bool IsEmitting() const { return IsPlaying() && emitting_; }
    /// Seconds played in the current cycle.
    float PlaybackTime() const { return time_; }
    int ParticleCount() const { return static_cast<int>(alive_); }
    std::span<const Particle> Particles() const { return {pool_.data(), alive_}; }

    /// The box of the live particles' quads.
    Bounds LocalBounds() const override;
    bool IsVisible() const override { return sprite_ && alive_ > 0 && Renderer::IsVisible(); }

    void Awake() override;
    void Update() override;

private:
    ZS_REFLECT_FRIEND(ParticleSystem);
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForTree(bool withChildren, F&& f);
    void Restart();
    /// Rate and bursts over the cycle's times (from, to]; `from` itself too at the start of a cycle.
    void EmitOver(float from, float to);
    /// Up to count new particles, as far as the pool holds them.
    void Emit(int count);
    void Age(float dt);
    void Shade(Particle& p) const;
    void ClearParticles() { alive_ = 0; }

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    LifetimeModule overLifetime_;
    std::shared_ptr<Sprite> sprite_;
    int randomSeed_ = 0;

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool cycleStart_ = false; // the cycle's first moment has not been emitted over yet
    float time_ = 0;
    double owed_ = 0; // particles due by the rate, not yet emitted
    RandomSource random_;
    std::vector<Particle> pool_;
    std::size_t alive_ = 0; // pool_[0 .. alive_) are live
};

} // namespace engine
