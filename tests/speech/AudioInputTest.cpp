// Shared recordings read back at 16 kHz, their reference counts, and the low-pass filter.
#include "CaptureFixture.h"

#include "speech/capture/AudioInput.h"
#include "speech/capture/FilterButterworth.h"

#include <cmath>
#include <numbers>

using namespace ZestLib;

namespace {

using AudioInputs = speech_tests::CaptureFixture;

TEST(Butterworth, FirstTwoSamplesPassAndTheResponseSettles) {
    const float root2 = std::numbers::sqrt2_v<float>;
    FilterButterworth low(8000, 48000, PassType::Lowpass, root2);
    EXPECT_FLOAT_EQ(low.Update(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(low.Update(-0.25f), -0.25f);
    // The third output is the filter's own, from the history of the first two.
    const float third = low.a1 * 1.0f + low.a2 * -0.25f + low.a3 * 0.5f - low.b1 * low.out0 - low.b2 * low.out1;
    EXPECT_FLOAT_EQ(low.Update(1.0f), third);
    EXPECT_EQ(low.steps, 3);

    // Low-pass keeps a steady level and the high-pass removes it.
    FilterButterworth settle(8000, 48000, PassType::Lowpass, root2);
    FilterButterworth high(8000, 48000, PassType::Highpass, root2);
    float lowOut = 0, highOut = 0;
    for (int i = 0; i < 2000; ++i) {
        lowOut = settle.Update(0.75f);
        highOut = high.Update(0.75f);
    }
    EXPECT_NEAR(lowOut, 0.75f, 1e-4);
    EXPECT_NEAR(highOut, 0.0f, 1e-4);

    // A tone an octave above the cut-off keeps about a fifth of itself.
    FilterButterworth tone(4000, 48000, PassType::Lowpass, root2);
    float largest = 0;
    for (int i = 0; i < 4800; ++i) {
        const float y = tone.Update(std::sin(2 * std::numbers::pi_v<float> * 8000 * static_cast<float>(i) / 48000));
        if (i > 480) largest = std::max(largest, std::fabs(y));
    }
    const double ratio = std::tan(std::numbers::pi * 8000 / 48000) / std::tan(std::numbers::pi * 4000 / 48000);
    EXPECT_NEAR(largest, 1 / std::sqrt(1 + std::pow(ratio, 4)), 0.01);
}

TEST_F(AudioInputs, A48kHzToneReadsAt16kHz) {
    mic->AddDevice("Tone", {48000, 48000});
    const double hz = 440;
    mic->SetSignal([&](std::int64_t f) { return static_cast<float>(std::sin(2 * std::numbers::pi * hz * f / 48000.0)); });
    AudioInput input("Tone", 48000);
    EXPECT_EQ(input.DeviceFrequency(), 48000);
    mic->Advance("Tone", 24000);
    EXPECT_EQ(input.GetPosition(), 8000);

    std::vector<float> buffer(1024);
    input.GetBuffer(buffer, 8000 - 1024);
    // The filter lags the tone by about a raw sample and a third; its first few outputs are settling.
    const double lag = 1.35 / 48000.0;
    for (std::size_t i = 8; i < buffer.size(); ++i) {
        const double t = (8000 - 1024 + static_cast<double>(i)) / 16000.0 - lag;
        ASSERT_NEAR(buffer[i], std::sin(2 * std::numbers::pi * hz * t), 0.02) << i;
    }
    // The window ending just after the ring's end wrapped continues at its start.
    mic->Advance("Tone", 24000 + 1500);
    EXPECT_EQ(input.GetPosition(), 500);
    input.GetBuffer(buffer, 500 - 1024);
    for (std::size_t i = 8; i < buffer.size(); ++i) {
        const double t = (16000 - 524 + static_cast<double>(i)) / 16000.0 - lag;
        ASSERT_NEAR(buffer[i], std::sin(2 * std::numbers::pi * hz * t), 0.02) << i;
    }
    input.End();
    EXPECT_FALSE(mic->IsRecording("Tone"));
}

TEST_F(AudioInputs, RawPositionsRoundToTheNearest16kHzSample) {
    mic->AddDevice("Odd", {44100, 44100});
    AudioInput input("Odd", 44100);
    struct Case {
        int raw, position;
    };
    int recorded = 0;
    for (const Case& c : {Case{1, 0}, Case{100, 36}, Case{44099, 0}, Case{44100 + 4410, 1600}}) {
        mic->Advance("Odd", c.raw - recorded);
        recorded = c.raw;
        EXPECT_EQ(input.GetPosition(), c.position) << c.raw;
    }
}

TEST_F(AudioInputs, StrayReleasesChangeNoCount) {
    AudioInput* shared = AudioInputManager::GetAudioInput("", 16000);
    EXPECT_EQ(AudioInputManager::GetAudioInput("", 16000), shared);
    EXPECT_EQ(AudioInputManager::ReferenceCount("", 16000), 2);

    // Not the registered input of its pair: the registered one keeps both references and records on.
    AudioInput strayShared("", 16000);
    AudioInputManager::Release(&strayShared);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "but it was not contained in the cache. DeviceName: , Frequency: 16000"), 1);
    EXPECT_EQ(AudioInputManager::ReferenceCount("", 16000), 2);

    // A pair never registered has no count to lower.
    mic->AddDevice("Other");
    AudioInput stray("Other", 22050);
    AudioInputManager::Release(&stray);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "the reference count was already at 0. DeviceName: Other, Frequency: 22050"), 1);
    EXPECT_EQ(AudioInputManager::ReferenceCount("Other", 22050), 0);

    AudioInputManager::Release(shared);
    AudioInputManager::Release(shared);
    EXPECT_EQ(AudioInputManager::ReferenceCount("", 16000), 0);
    EXPECT_FALSE(mic->IsRecording(""));
}

} // namespace
