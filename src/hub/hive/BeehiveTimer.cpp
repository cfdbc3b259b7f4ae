/*
 * Counts scaled time while enabled and raises a warning and then an end event, each guarded by a
 * flag that OnEnable clears, so enabling the timer again starts a new round.
 */
#include "hub/hive/BeehiveTimer.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

using ZestLib::EventExtensions;

// 45 seconds of 180 give 0.25; the early return also avoids dividing by 0.
float BeehiveTimer::percentage() const {
    if (_timeLimit <= 0) return 1;
    return std::clamp(_totalTime / _timeLimit, 0.0f, 1.0f);
}

void BeehiveTimer::OnEnable() {
    _totalTime = 0;
    _warningFired = false;
    _alarmFired = false;
}

void BeehiveTimer::OnDisable() {
    _totalTime = 0;
}

void BeehiveTimer::Update() {
    _totalTime += engine::Time::DeltaTime();
    // With a limit of 180 this passes just after 170. Under 10 the threshold is negative, so the
    // warning comes in the first frame.
    if (!_warningFired && _totalTime > _timeLimit - 10) {
        _warningFired = true;
        EventExtensions::SafeInvoke(onWarningBegin);
    }
    if (!_alarmFired && _totalTime > _timeLimit) {
        _alarmFired = true;
        EventExtensions::SafeInvoke(onTimerEnded);
    }
}

ZS_REFLECT(BeehiveTimer) {
    using T = BeehiveTimer;
    type.Base<engine::Behaviour>()
        .Field("_timeLimit", &T::_timeLimit)
        .Field("onWarningBegin", &T::onWarningBegin)
        .Field("onTimerEnded", &T::onTimerEnded)
        .Field("_totalTime", &T::_totalTime)
        .Field("_warningFired", &T::_warningFired)
        .Field("_alarmFired", &T::_alarmFired)
        .Property("percentage", &T::percentage);
}
