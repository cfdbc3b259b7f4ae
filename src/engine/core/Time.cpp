/*
 * Answers static time queries from the current world's TimeState. With no current world, reads
 * come from a default state and writes do nothing. Inside a fixed step, DeltaTime and
 * TimeSinceStart give the fixed values instead.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {
const TimeState& Read() {
    static const TimeState idle;
    auto* w = World::Current();
    return w ? w->TimeData() : idle;
}
} // namespace

double SteadyClock::Now() const {
    using namespace std::chrono;
    // The clock's epoch is arbitrary, so only the difference between two readings has a meaning.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float Time::DeltaTime() {
    auto& t = Read();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Read().unscaledDeltaTime; }
float Time::TimeScale() { return Read().timeScale; }
void Time::SetTimeScale(float scale) {
    // Negative scales are stored as 0.
    if (auto* w = World::Current()) w->TimeData().timeScale = std::max(0.0f, scale);
}
float Time::FixedDeltaTime() { return Read().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // A step of 0 or less becomes 0.0001 seconds, so the stored step stays positive.
    if (auto* w = World::Current()) w->TimeData().fixedDeltaTime = std::max(0.0001f, seconds);
}
double Time::TimeSinceStart() {
    auto& t = Read();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::UnscaledTime() { return Read().unscaledTime; }
double Time::RealtimeSinceStartup() { return Read().realtimeSinceStartup; }
std::uint64_t Time::FrameCount() { return Read().frameCount; }

} // namespace engine
