/*
 * Turns a 32-bit seed into four words of state and draws integers and floats from it. InitState
 * fills the state, NextU32 advances it one step, and Range and Value take their bits from NextU32.
 * Random::Source holds the one shared instance behind the static calls.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint32_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}
} // namespace

void RandomSource::InitState(std::uint32_t seed) {
    std::uint64_t x = seed;
    for (auto& s : s_) s = SplitMix(x);
    // A state of all zeros would stay zero for good, since the step only xors, shifts and rotates
    // it.
    if (!(s_[0] | s_[1] | s_[2] | s_[3])) s_[0] = 1;
}

std::uint32_t RandomSource::NextU32() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomSource::Range(int min, int max) {
    // An empty range returns before drawing, so it leaves the sequence where it was.
    if (max <= min) return min;
    // Subtracting in 64 bits keeps a span such as INT_MIN to INT_MAX from overflowing. For
    // Range(10, 14) the span is 4, and a draw of 0x80000000 gives r = 2, so 12.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift keeps the spread even without a division.
    const std::uint64_t r = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
}

// The top 24 bits fit a float exactly, and the largest draw divides to exactly 1.
float RandomSource::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xFFFFFF); }

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

RandomSource& Random::Source() {
    static RandomSource source;
    return source;
}

} // namespace engine
