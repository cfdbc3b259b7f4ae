// AudioCalibrator: a level-meter capture that calibrates its meter from a live histogram of slice peaks.
#pragma once

#include "speech/capture/AudioCaptureBase.h"
#include "speech/detection/AmplitudeHistogram.h"

#include <optional>

namespace ZestLib {

/// Runs until disabled; it does not react to Abort.
class AudioCalibrator : public AudioCaptureBase {
public:
    /// Bins of its histogram.
    static constexpr int AmplitudeHistogramBins = 256;

    /// The histogram is thinned by thinHistogramAmount once it holds this many entries.
    int thinHistogramLevel = 150;
    float thinHistogramAmount = 0.9f;
    float warmupTime = 0.384f;
    bool beginOnStart = false;
    float minimumSpread = 0.05f;
    float calibrationStrength = 0.75f;
    int histogramMinimum = 4;

    float Floor() const { return floor_; }
    float Ceiling() const { return ceiling_; }
    float Min() const { return min_; }
    float Max() const { return max_; }
    /// The last peak, drawn towards its place between Min and Max by calibrationStrength.
    float CalibratedLevel() const;

    void ResetHistory();
    /// Kept for scenes; does nothing.
    void Commit() {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void InternalStarted() override { ResetHistory(); }
    void InternalCaptured(float peak) override;
    bool ShouldContinue() override { return true; }

private:
    std::optional<AmplitudeHistogram> histogram_;
    double startTime_ = 0;
    float floor_ = 0;
    float ceiling_ = 1;
    float min_ = 0;
    float max_ = 0;
};

} // namespace ZestLib
