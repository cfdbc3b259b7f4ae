// ParticleSystem: an emitter's play state and main settings (start colour, duration, looping).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

/// Particles are not simulated here; the state machine is: Play starts (or resumes) it, Pause
/// holds its time, Stop ends emission and (StopEmittingAndClear) the particles at once. A system that
/// does not loop stops emitting after `duration` and stops playing once its last particles have lived
/// `startLifetime` more seconds.
class ParticleSystem : public Behaviour {
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        Color startColor = Color::White();
        int maxParticles = 1000;
    };

    MainModule& Main() { return main_; }
    const MainModule& Main() const { return main_; }
    Color StartColor() const { return main_.startColor; }
    void SetStartColor(Color c) { main_.startColor = c; }

    /// withChildren also applies the call to the systems on descendant objects.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);

    /// Playing covers both emitting and particles still alive after emission stopped.
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    bool IsEmitting() const { return IsPlaying() && emitting_; }
    /// Seconds played in the current cycle.
    float PlaybackTime() const { return time_; }

    void Awake() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForTree(bool withChildren, F&& f);

    MainModule main_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;
    float lingering_ = 0; // seconds since emission stopped, while particles may live on
};

} // namespace engine
