// SpeechDetector: decides from the slice peaks of a capture whether a child spoke and has finished.
#pragma once

#include "speech/detection/AmplitudeHistogram.h"

#include <optional>
#include <span>
#include <vector>

namespace ZestLib {

enum class SpeechDetectorState { WarmingUp = 0, Silence = 1, Speaking = 2, Success = 3, TimeoutPartial = 4, TimeoutSilence = 5, Waiting = 6 };

struct SpeechDetectorConfiguration {
    /// Seconds without speech before giving up.
    float unstartedTimeout = 5;
    /// Seconds of speech span accepted without a pause.
    float speechTimeout = 15;
    /// Seconds of quiet after speech that end the utterance.
    float quietTimeout = 0.75f;
    /// Shortest speech, seconds; also the run of loud slices speech needs.
    float minimumDuration = 0.12f;
    /// Least distance between the loud and quiet means for speech to be possible.
    float amplitudeSpread = 0.14f;
    /// Seconds of audio before any decision.
    float warmupTime = 0.384f;
    /// Where between the quiet and loud means the speech threshold lies.
    float speechBoundary = 0.5f;

    bool operator==(const SpeechDetectorConfiguration&) const = default;
};

struct SpeechDetectorResult {
    SpeechDetectorState state = SpeechDetectorState::WarmingUp;
    /// The speech with its margins; only for Success.
    std::vector<float> result;
    float high = 0;
    float low = 0;
    /// Never filled.
    float spread = 0;
    float min = 0;
    float max = 0;
};

class SpeechDetector {
public:
    static constexpr int HistogramResolution = 256;
    static constexpr int TrailingSlices = 3;
    static constexpr float LeadingSlices = 3.0f;
    static constexpr float SliceDuration = 0.064f;

    struct Slice {
        std::vector<float> samples;
        float peak = 0;
    };

    explicit SpeechDetector(SpeechDetectorConfiguration configuration) : configuration_(configuration) {}

    /// A new empty histogram.
    void Begin();
    /// Keeps a copy of the slice.
    void AddSlice(std::span<const float> slice, float peak);
    SpeechDetectorResult GetResult();
    /// Drops the slices and the histogram.
    void End();

    int CapturedSliceCount() const { return static_cast<int>(slices_.size()); }
    const SpeechDetectorConfiguration& Configuration() const { return configuration_; }

private:
    SpeechDetectorConfiguration configuration_;
    std::vector<Slice> slices_;
    std::optional<AmplitudeHistogram> histogram_;
};

} // namespace ZestLib
