// Timer: a per-frame countdown in scaled time with a time-out event, once or looping.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace ZestLib {

class Timer : public engine::Behaviour {
public:
    float duration = 0;
    bool loop = false;
    engine::SceneEvent<> onTimeOut;
    /// Seconds counted since the timer was enabled or reset (read-only in scenes).
    float elapsed = 0;

    bool IsPaused() const { return paused_; }
    void SetIsPaused(bool paused) { paused_ = paused; }
    float Elapsed() const { return elapsed; }
    float Remaining() const { return duration - elapsed; }
    void Reset() { elapsed = 0; }
    /// Disables the component.
    void Stop() { SetEnabled(false); }

protected:
    void OnEnable() override { elapsed = 0; }
    void Update() override;

private:
    bool paused_ = false;
};

} // namespace ZestLib
