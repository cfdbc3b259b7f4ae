// AnimationCurve: a keyframed curve with Hermite segments, held flat before its first key and after its last.
#pragma once

#include <utility>
#include <vector>

namespace engine {

/// One key: a value at a time, with the slopes (value per second) on each side. The weights and the
/// weighted mode are kept for scene data and copied along; evaluation is plain cubic Hermite.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    float inWeight = 1.0f / 3.0f;
    float outWeight = 1.0f / 3.0f;
    int weightedMode = 0;
};

/// Scene form: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]}, keys in time order.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    /// 0 with no key, the only key's value with one; outside the keys the nearest end key's value.
    float Evaluate(float time) const;
    /// Inserts in time order; returns its index.
    int AddKey(float time, float value);
    int Length() const { return static_cast<int>(keys.size()); }
    /// Sets key `index`'s two tangents to one slope blended from its neighbours: weight 0 the mean of the
    /// slopes to the previous and the next key, -1 the previous one alone, 1 the next one alone (clamped);
    /// an end key takes its one segment's slope. Nothing for an index out of range.
    void SmoothTangents(int index, float weight);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Flat at both ends, an S between.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};

} // namespace engine
