// The detection rule over tables of slice peaks, and the histogram's k-means and thinning.
#include "speech/detection/AmplitudeHistogram.h"
#include "speech/detection/SpeechDetector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZestLib;
using State = SpeechDetectorState;

namespace {

constexpr float Q = 0.01f; // quiet
// In a histogram of 256 bins, 0.5 lands on 127.5, a rounding tie. Detect checks which bin it goes
// to.
constexpr float L = 0.5f;  // loud

// Expands runs into single peaks: {{Q, 6}, {L, 2}} gives eight values, with the loud ones at
// indices 6 and 7.
std::vector<float> Peaks(std::initializer_list<std::pair<float, int>> runs) {
    std::vector<float> peaks;
    for (const auto& [peak, count] : runs) peaks.insert(peaks.end(), static_cast<std::size_t>(count), peak);
    return peaks;
}

// The defaults describe a detector that never decided. The two slice indices stay at -1 when the
// final result holds no samples.
struct Outcome {
    int slice = 0; // 1-based count of slices when the detector decided, 0 if never
    State state = State::WarmingUp;
    int firstSlice = -1;
    int lastSlice = -1;
    int slices = 0;
    std::vector<State> states;
};

/// Feeds each peak as a slice whose samples all read its index, until a final state.
Outcome Detect(const std::vector<float>& peaks, SpeechDetectorConfiguration config = {}) {
    SpeechDetector detector(config);
    detector.Begin();
    Outcome out;
    std::vector<float> slice(1024);
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        // Filling a slice with its own index makes the returned audio identify itself: its first
        // and last samples are the numbers of the first and last slices kept. Small whole numbers
        // are exact in a float, so the cast back loses nothing.
        std::fill(slice.begin(), slice.end(), static_cast<float>(i));
        detector.AddSlice(slice, peaks[i]);
        const auto r = detector.GetResult();
        out.states.push_back(r.state);
        if (r.state == State::Success || r.state == State::TimeoutPartial || r.state == State::TimeoutSilence) {
            // This is a count, so a decision on index 19 is reported as slice 20.
            out.slice = static_cast<int>(i + 1);
            out.state = r.state;
            out.slices = static_cast<int>(r.result.size() / 1024);
            if (!r.result.empty()) {
                out.firstSlice = static_cast<int>(r.result.front());
                out.lastSlice = static_cast<int>(r.result.back());
            }
            // Steady noise puts all peaks in one bin, so low and high coincide and there is no
            // loud peak to check. A silence timeout is therefore examined only when its spread
            // reaches the configured one.
            if (r.state != State::TimeoutSilence || r.high - r.low >= config.amplitudeSpread) {
                EXPECT_GT(r.high, r.low);
                EXPECT_FLOAT_EQ(r.max, 128.0f / 255) << "the loud peak's bin (127.5 rounds to even)";
            }
            break;
        }
    }
    return out;
}

TEST(SpeechDetector, DecidesFromTheSlicePeaks) {
    SpeechDetectorConfiguration quick;
    // Two quiet slices last 0.128 s and already exceed this. The decision then comes before a
    // third trailing slice exists, so the margin has to end at index 9.
    quick.quietTimeout = 0.1f;
    // A slice of 1024 samples at 16 kHz lasts 64 ms. Slice 79 is thus the first past 5 s (5.056
    // s). For the cough, loud at 6 and 7, the twelve quiet slices 8 to 19 make 0.768 s and end the
    // speech at slice 20; three slices of margin each side give 3 to 10. In the last case the span
    // from 6 to 240 is 235 slices, or 15.04 s.
    struct Case {
        const char* name;
        std::vector<float> peaks;
        SpeechDetectorConfiguration config;
        int slice;
        State state;
        int first, last, slices;
    } cases[] = {
        {"silence with noise times out at slice 79", Peaks({{Q, 100}}), {}, 79, State::TimeoutSilence, -1, -1, 0},
        {"one loud slice is no speech", Peaks({{Q, 6}, {L, 1}, {Q, 100}}), {}, 79, State::TimeoutPartial, -1, -1, 0},
        {"a cough of two with three slices each side", Peaks({{Q, 6}, {L, 2}, {Q, 30}}), {}, 20, State::Success, 3, 10, 8},
        {"speech from slice 0 cuts the leading margin", Peaks({{L, 2}, {Q, 30}}), {}, 14, State::Success, 0, 4, 5},
        {"the trailing margin stops at the newest slice", Peaks({{Q, 6}, {L, 2}, {Q, 30}}), quick, 10, State::Success, 3, 9, 7},
        {"pauses under 0.75 s do not end speech", Peaks({{Q, 6}, {L, 3}, {Q, 10}, {L, 2}, {Q, 30}}), {}, 33, State::Success, 3, 23, 21},
        {"a 15 s span is accepted without a pause", Peaks({{Q, 6}, {L, 300}}), {}, 241, State::Success, 3, 240, 238},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = Detect(c.peaks, c.config);
        EXPECT_EQ(out.slice, c.slice);
        EXPECT_EQ(out.state, c.state);
        EXPECT_EQ(out.firstSlice, c.first);
        EXPECT_EQ(out.lastSlice, c.last);
        EXPECT_EQ(out.slices, c.slices);
        // Whatever the peaks, the first five slices only warm the detector up, even when the very
        // first is loud.
        for (int i = 0; i < 5 && i < static_cast<int>(out.states.size()); ++i) EXPECT_EQ(out.states[static_cast<std::size_t>(i)], State::WarmingUp);
    }
}

TEST(SpeechDetector, ReportsWaitingSilenceAndSpeakingOnTheWay) {
    const auto out = Detect(Peaks({{Q, 6}, {L, 2}, {Q, 30}}));
    // States are indexed from 0, so this is the answer after the sixth slice, the first one
    // outside the warm-up.
    EXPECT_EQ(out.states[5], State::Waiting);   // one group only so far
    EXPECT_EQ(out.states[6], State::Speaking);  // the newest slice is loud
    EXPECT_EQ(out.states[7], State::Speaking);
    EXPECT_EQ(out.states[8], State::Silence);
    const auto quiet = Detect(Peaks({{Q, 100}}));
    // Index 77 is the 78th slice, the last before the timeout at 79.
    EXPECT_EQ(quiet.states[77], State::Waiting);
}

TEST(AmplitudeHistogram, KMeansOnEmptySingleAndTiedHistograms) {
    AmplitudeHistogram empty(256);
    // The means of an empty histogram are bin address -1 turned into a value, hence -1/255. Min
    // and Max give plain -1 instead, so the two cannot be tested for emptiness in the same way.
    EXPECT_EQ(empty.KMeans(2), (std::vector<float>{-1.0f / 255, -1.0f / 255}));

    AmplitudeHistogram single(256);
    for (int i = 0; i < 5; ++i) single.AddData(0.2f);
    const auto one = single.KMeans(2);
    EXPECT_FLOAT_EQ(one[0], single.GetValue(single.GetAddress(0.2f)));
    // With one occupied bin the second group gets no data. Its mean must equal the first, so that
    // high minus low is 0.
    EXPECT_FLOAT_EQ(one[1], one[0]);

    // The means start at 0.25 and 0.75; the bin at 0.5 between them goes to the quiet group.
    AmplitudeHistogram tied(std::vector<int>{0, 1, 1, 1, 0});
    // The occupied bins are 0.25, 0.5 and 0.75. With the tie in the quiet group its mean is (0.25
    // + 0.5) / 2 = 0.375, and 0.75 stays alone.
    EXPECT_EQ(tied.KMeans(2), (std::vector<float>{0.375f, 0.75f}));

    AmplitudeHistogram two(256);
    for (float v : {0.1f, 0.1f, 0.12f, 0.8f, 0.9f}) two.AddData(v);
    const auto means = two.KMeans(2);
    EXPECT_NEAR(means[0], (0.1f + 0.1f + 0.12f) / 3, 0.005f);
    EXPECT_NEAR(means[1], 0.85f, 0.005f);
    EXPECT_FLOAT_EQ(two.Min(), two.GetValue(two.GetAddress(0.1f)));
    EXPECT_FLOAT_EQ(two.Max(), two.GetValue(two.GetAddress(0.9f)));
}

TEST(AmplitudeHistogram, MinSkipsBinZeroAndEmptyGivesMinusOne) {
    AmplitudeHistogram h(std::vector<int>{3, 0, 0, 0});
    // All three counts are in bin 0, which Min passes over and Max does not. The same data
    // therefore has no minimum but a maximum of 0.
    EXPECT_EQ(h.Min(), -1);
    EXPECT_EQ(h.Max(), 0);
    EXPECT_EQ(AmplitudeHistogram(4).Max(), -1);
    EXPECT_EQ(AmplitudeHistogram(1).Min(), -1);
}

TEST(AmplitudeHistogram, ScaleCarriesRoundingAndNeverGoesBelowZero) {
    struct Case {
        std::vector<int> bins, scaled;
        int total;
    } cases[] = {{{1, 1, 1, 1}, {1, 0, 2, 0}, 3}, {{1, 1, 1, 0}, {1, 0, 2, 0}, 3}, {{10, 0, 7}, {8, 0, 5}, 13}};
    // Rounding each bin alone would turn 0.75 back into 1, so a histogram of ones would never
    // shrink. Passing the rounding error on turns four ones into 1, 0, 2, 0, a total of 3. A pass
    // need not lower the total: three ones stay at 3.
    for (const auto& c : cases) {
        AmplitudeHistogram h(c.bins);
        h.Scale(0.75f);
        EXPECT_EQ(h.data(), c.scaled);
        EXPECT_EQ(h.Total(), c.total);
    }
}

} // namespace
