// Seedable random numbers with the engine's two range rules.
#pragma once

#include <cstdint>

namespace engine {

/// A small fast generator (xoshiro128**); the same seed gives the same sequence on every machine.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 0x2545F491u) { InitState(seed); }
    void InitState(std::uint32_t seed);

    std::uint32_t NextU32();
    /// Integers: min included, max excluded; max <= min gives min.
    int Range(int min, int max);
    /// Floats: both ends included.
    float Range(float min, float max);
    /// In [0, 1], both ends included.
    float Value();

private:
    std::uint32_t s_[4];
};

/// The app-wide source (main thread only).
class Random {
public:
    static void InitState(std::uint32_t seed) { Source().InitState(seed); }
    static int Range(int min, int max) { return Source().Range(min, max); }
    static float Range(float min, float max) { return Source().Range(min, max); }
    static float Value() { return Source().Value(); }
    static RandomSource& Source();
};

} // namespace engine
