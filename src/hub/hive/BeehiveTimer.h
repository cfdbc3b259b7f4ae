// BeehiveTimer: the beehive's play time in scaled seconds, with a warning ten seconds before its end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class BeehiveTimer : public engine::Behaviour {
public:
    /// Seconds of scaled time the hub may be played; 180.
    float _timeLimit = 180;
    /// Raised once, the first frame the time passes _timeLimit − 10.
    engine::SceneEvent<> onWarningBegin;
    /// Raised once, the first frame the time passes _timeLimit.
    engine::SceneEvent<> onTimerEnded;
    /// Scaled seconds since the timer was enabled; 0 while it is disabled.
    float _totalTime = 0;
    bool _warningFired = false;
    bool _alarmFired = false;

    /// The share of the time used, 0 to 1; 1 when the limit is 0 or less.
    float percentage() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
