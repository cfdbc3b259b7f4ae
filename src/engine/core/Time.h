// Frame time of the current world, and the clocks that drive it.
#pragma once

#include <cstdint>

namespace engine {

/// Seconds since an arbitrary origin; never goes back.
class IClock {
public:
    virtual ~IClock() = default;
    virtual double Now() const = 0;
};

class SteadyClock final : public IClock {
public:
    double Now() const override;
};

/// A clock that moves only when told: tests and the headless run.
class ManualClock final : public IClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

/// Reads the current world's time; all values in seconds.
class Time {
public:
    /// Scaled seconds of this frame (the fixed step inside FixedUpdate).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    /// 0 stops scaled time, FixedUpdate and scaled waits; negative values are taken as 0.
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Scaled seconds since start; stands still while the time scale is 0.
    static double TimeSinceStart();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static std::uint64_t FrameCount();
};

} // namespace engine
