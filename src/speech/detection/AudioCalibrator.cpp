/*
 * Feeds each slice's peak into a histogram and, after a warm-up, derives the floor, ceiling and
 * extremes of the level meter from it. InternalStarted resets the history through ResetHistory,
 * and InternalCaptured refreshes the estimates slice by slice. CalibratedLevel only reads the
 * latest estimates.
 */
#include "speech/detection/AudioCalibrator.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <array>

namespace ZestLib {

void AudioCalibrator::OnEnable() {
    if (beginOnStart) Begin();
}

void AudioCalibrator::OnDisable() {
    if (IsRunning()) End();
}

void AudioCalibrator::ResetHistory() {
    histogram_.emplace(AmplitudeHistogramBins);
    startTime_ = engine::Time::TimeSinceStart();
    floor_ = 0;
    ceiling_ = 1;
}

void AudioCalibrator::InternalCaptured(float peak) {
    if (!histogram_) ResetHistory();
    // A peak of exactly 0 is not counted, but the estimates below can still be refreshed.
    if (peak != 0) {
        histogram_->AddData(peak);
        if (histogram_->Total() >= thinHistogramLevel) histogram_->Scale(thinHistogramAmount);
    }
    // Both limits must be exceeded, not just met: with the default histogramMinimum of 4, five
    // entries are needed.
    if (engine::Time::TimeSinceStart() - startTime_ > warmupTime && histogram_->Total() > histogramMinimum) {
        std::array<float, 2> means{};
        histogram_->KMeans(means);
        floor_ = std::clamp(means[0], 0.0f, 1.0f);
        ceiling_ = std::clamp(means[1], 0.0f, 1.0f);
        min_ = histogram_->Min();
        max_ = histogram_->Max();
    }
}

float AudioCalibrator::CalibratedLevel() const {
    const float p = CurrentEnergy();
    const float s = calibrationStrength;
    // With min 0.1, max 0.6 and peak 0.35, v is 0.5, and strength 0.75 gives 0.0875 + 0.375 =
    // 0.4625. A spread no wider than minimumSpread leaves the raw peak in use.
    const float v = max_ - min_ > minimumSpread ? (p - min_) / (max_ - min_) : p;
    return std::clamp(p * (1 - s) + s * v, 0.0f, 1.0f);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::AudioCalibrator) {
    using T = ZestLib::AudioCalibrator;
    type.Base<ZestLib::AudioCaptureBase>()
        .Field("thinHistogramLevel", &T::thinHistogramLevel)
        .Field("thinHistogramAmount", &T::thinHistogramAmount)
        .Field("warmupTime", &T::warmupTime)
        .Field("beginOnStart", &T::beginOnStart)
        .Field("minimumSpread", &T::minimumSpread)
        .Field("calibrationStrength", &T::calibrationStrength)
        .Field("histogramMinimum", &T::histogramMinimum)
        .Property("Floor", &T::Floor)
        .Property("Ceiling", &T::Ceiling)
        .Property("Min", &T::Min)
        .Property("Max", &T::Max)
        .Property("CalibratedLevel", &T::CalibratedLevel)
        .Method("ResetHistory", &T::ResetHistory)
        .Method("Commit", &T::Commit);
}
