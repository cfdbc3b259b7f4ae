/*
 * Evaluates and builds curves made of keys joined by cubic Hermite segments. Evaluate finds its
 * segment by binary search, so keys must be in time order; AddKey keeps that order, while code
 * that fills the public vector has to do so itself.
 */
#include "engine/math/AnimationCurve.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace engine {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key later than time ends the segment.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // The early returns leave time strictly between the first and last key, so next is neither
    // begin nor end and both neighbours exist.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, and multiplying by span fits them to s, which runs
    // from 0 to 1. For Linear(0, 0, 2, 4) at time 1, s is 0.5 and the sum is 0 + 0.5 + 2 - 0.5 =
    // 2.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// A key at an already used time goes after the existing ones. Its tangents start at 0, and later
// keys move up one index.
int AnimationCurve::AddKey(float time, float value) {
    const auto at = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    Keyframe k;
    k.time = time;
    k.value = value;
    // Taken before the insertion, which invalidates the iterator.
    const auto index = at - keys.begin();
    keys.insert(at, k);
    return static_cast<int>(index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= Length()) return;
    auto slope = [&](int a, int b) {
        const float span = keys[b].time - keys[a].time;
        return span != 0 ? (keys[b].value - keys[a].value) / span : 0.0f;
    };
    const bool hasPrevious = index > 0, hasNext = index + 1 < Length();
    const float in = hasPrevious ? slope(index - 1, index) : 0, out = hasNext ? slope(index, index + 1) : 0;
    const float w = std::clamp(weight, -1.0f, 1.0f);
    // Slopes 1 and 3 give 2 at weight 0 and 0.25 * 1 + 0.75 * 3 = 2.5 at weight 0.5. A lone key
    // gets 0.
    const float tangent = hasPrevious && hasNext ? (1 - w) * 0.5f * in + (1 + w) * 0.5f * out : hasPrevious ? in : out;
    keys[index].inTangent = keys[index].outTangent = tangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    // The outer tangents stay 0 because no segment uses them.
    return AnimationCurve({Keyframe{t0, v0, 0, slope}, Keyframe{t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // With both slopes 0, a curve from 0 to 1 has reached 0.15625 a quarter of the way through.
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

} // namespace engine

ZS_REFLECT(engine::Keyframe) {
    using T = engine::Keyframe;
    type.Field("time", &T::time)
        .Field("value", &T::value)
        .Field("inTangent", &T::inTangent)
        .Field("outTangent", &T::outTangent)
        .Field("inWeight", &T::inWeight)
        .Field("outWeight", &T::outWeight)
        .Field("weightedMode", &T::weightedMode);
}

ZS_REFLECT(engine::AnimationCurve) {
    using T = engine::AnimationCurve;
    type.Field("keys", &T::keys).Method("Evaluate", &T::Evaluate).Method("AddKey", &T::AddKey).Method("SmoothTangents", &T::SmoothTangents);
}
