/*
 * Adds up scaled frame time and raises onTimeOut once the duration is reached, then restarts from
 * zero or disables itself.
 */
#include "scripting/statemachine/Timer.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

namespace ZestLib {

void Timer::Update() {
    if (!paused_) elapsed += engine::Time::DeltaTime();
    // A paused timer already past its duration still fires.
    if (elapsed >= duration) {
        // Listeners run before the reset, so they still read the final elapsed. With duration 1
        // and elapsed 1.04, a loop restarts at 0, not 0.04.
        onTimeOut.Invoke();
        if (loop)
            elapsed = 0;
        else
            SetEnabled(false);
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::Timer) {
    using T = ZestLib::Timer;
    type.Base<engine::Behaviour>()
        .Field("duration", &T::duration)
        .Field("loop", &T::loop)
        .Field("onTimeOut", &T::onTimeOut)
        .Field("elapsed", &T::elapsed)
        .Property("IsPaused", &T::IsPaused, &T::SetIsPaused)
        .Property("Elapsed", &T::Elapsed)
        .Property("Remaining", &T::Remaining)
        .Method("Reset", &T::Reset)
        .Method("Stop", &T::Stop);
}
