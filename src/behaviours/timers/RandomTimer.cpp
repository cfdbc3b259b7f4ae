/*
 * Counts frame time up to a random duration and then raises an event. SetUpTimer, reached through
 * OnEnable, StartTimer or a loop, zeroes the count and draws the duration; Update adds to the
 * count and compares. The enabled flag doubles as the running state, so a one-shot timer ends by
 * disabling itself.
 */
#include "behaviours/timers/RandomTimer.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

void RandomTimer::SetUpTimer() {
    time_ = 0;
    duration_ = engine::Random::Range(MinDuration, MaxDuration);
}

void RandomTimer::StartTimer() {
    // Enabling sets the timer up already when the object is active.
    const bool wasEnabled = Enabled();
    SetEnabled(true);
    if (wasEnabled || !IsActiveAndEnabled()) SetUpTimer();
}

void RandomTimer::AdjustTimerByFactor(float factor) {
    MinDuration *= factor;
    MaxDuration *= factor;
}

void RandomTimer::Update() {
    if (!paused_) time_ += engine::Time::DeltaTime();
    if (time_ < duration_) return;
    onTimeOut.InvokeUnguarded();
    // A new round starts from 0, so overshoot is dropped: firing at 1.02 against a duration of 1.0
    // doesn't shorten the next round.
    if (Loop) SetUpTimer();
    else SetEnabled(false);
}

ZS_REFLECT(RandomTimer) {
    type.Base<engine::Behaviour>()
        .Field("MinDuration", &RandomTimer::MinDuration)
        .Field("MaxDuration", &RandomTimer::MaxDuration)
        .Field("Loop", &RandomTimer::Loop)
        .Field("onTimeOut", &RandomTimer::onTimeOut)
        .Property("Duration", &RandomTimer::Duration)
        .Property("Elapsed", &RandomTimer::Elapsed)
        .Method("StartTimer", &RandomTimer::StartTimer)
        .Method("SetUpTimer", &RandomTimer::SetUpTimer)
        .Method("Pause", &RandomTimer::Pause)
        .Method("IsPauseable", &RandomTimer::IsPauseable)
        .Method("AdjustTimerByFactor", &RandomTimer::AdjustTimerByFactor);
}
