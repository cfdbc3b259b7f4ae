/*
 * Collects audio slices with their peaks and judges on request whether speech has begun and ended.
 * Two cluster means of the peak histogram give a quiet and a loud level, a threshold between them
 * marks loud slices, and long enough runs of those bound the speech. Begin must precede the
 * slices, since a peak added without a histogram is not counted, and End must come between
 * captures because Begin leaves old slices in place.
 */
#include "speech/detection/SpeechDetector.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ZestLib {

void SpeechDetector::Begin() {
    histogram_.emplace(HistogramResolution);
}

void SpeechDetector::AddSlice(std::span<const float> slice, float peak) {
    slices_.push_back({std::vector<float>(slice.begin(), slice.end()), peak});
    if (histogram_) histogram_->AddData(peak);
}

void SpeechDetector::End() {
    slices_.clear();
    histogram_.reset();
}

SpeechDetectorResult SpeechDetector::GetResult() {
    const int n = CapturedSliceCount();
    const float duration = static_cast<float>(n) * SliceDuration;
    SpeechDetectorResult out;
    if (duration < configuration_.warmupTime || !histogram_) return out;

    std::array<float, 2> means{};
    histogram_->KMeans(means);
    const float low = means[0];
    const float high = means[1];
    // Only final verdicts carry the levels; interim states leave them at zero. The result is
    // captured by reference, so the explicit move spares a copy of its samples.
    auto decided = [&](SpeechDetectorState state) {
        out.state = state;
        out.low = low;
        out.high = high;
        out.min = histogram_->Min();
        out.max = histogram_->Max();
        return std::move(out);
    };

    if (high - low < configuration_.amplitudeSpread) {
        if (duration > configuration_.unstartedTimeout) return decided(SpeechDetectorState::TimeoutSilence);
        out.state = SpeechDetectorState::Waiting;
        return out;
    }

    const float threshold = low + (high - low) * configuration_.speechBoundary;
    // Rounded to whole slices: 0.12 / 0.064 = 1.875 gives 2.
    const int run = static_cast<int>(std::lround(configuration_.minimumDuration / SliceDuration));
    auto loud = [&](int i) { return slices_[static_cast<std::size_t>(i)].peak >= threshold; };
    int first = n;
    int last = -1;
    for (int i = 0, length = 0; i < n; ++i) {
        length = loud(i) ? length + 1 : 0;
        if (length >= run && run > 0) {
            // A run qualifies at its last needed slice, so its start is counted back: loud slices
            // 3 and 4 with a run of 2 give 4 - 2 + 1 = 3.
            if (first == n) first = i - run + 1;
            last = i;
        }
    }
    // A run of zero slices never qualifies, so no speech is found without a minimum.
    const float span = last >= first ? static_cast<float>(last - first + 1) * SliceDuration : 0.0f;
    // Without speech last is -1, which makes this the length of the whole capture.
    const float quiet = static_cast<float>(n - 1 - last) * SliceDuration;

    if (span >= configuration_.speechTimeout || (span >= configuration_.minimumDuration && quiet > configuration_.quietTimeout)) {
        // The margins stop at the ends of the capture: first = 2 would begin at -1 and becomes 0.
        const int from = std::max(first - static_cast<int>(LeadingSlices), 0);
        const int to = std::min(last + TrailingSlices, n - 1);
        std::size_t count = 0;
        for (int i = from; i <= to; ++i) count += slices_[static_cast<std::size_t>(i)].samples.size();
        out.result.reserve(count);
        for (int i = from; i <= to; ++i) {
            const auto& s = slices_[static_cast<std::size_t>(i)].samples;
            out.result.insert(out.result.end(), s.begin(), s.end());
        }
        return decided(out.result.empty() ? SpeechDetectorState::TimeoutSilence : SpeechDetectorState::Success);
    }
    // The levels lie far enough apart here, yet no loud run was long enough to count as speech.
    if (span <= 0 && quiet > configuration_.unstartedTimeout) return decided(SpeechDetectorState::TimeoutPartial);
    out.state = loud(n - 1) ? SpeechDetectorState::Speaking : SpeechDetectorState::Silence;
    return out;
}

} // namespace ZestLib
