// RandomTimer: fires after a duration drawn between two bounds, once or looping.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class RandomTimer : public engine::Behaviour {
public:
    float MinDuration = 0;
    float MaxDuration = 0;
    bool Loop = false;
    /// Raised directly.
    engine::SceneEvent<> onTimeOut;

    /// Enables the component and starts a new duration.
    void StartTimer();
    void SetUpTimer();
    /// Paused, the elapsed time is kept.
    void Pause(bool pause) { paused_ = pause; }
    bool IsPauseable() const { return Enabled(); }
    /// Scales the bounds; the running duration stays.
    void AdjustTimerByFactor(float factor);

    float Duration() const { return duration_; }
    float Elapsed() const { return time_; }

    void OnEnable() override { SetUpTimer(); }
    void Update() override;

private:
    float duration_ = 0;
    float time_ = 0;
    bool paused_ = false;
};
