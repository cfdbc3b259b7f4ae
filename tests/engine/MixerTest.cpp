// Offline mixing: pitch, pitch shift without speed change, pan law, overlap, pause, rates and loops.
#include "engine/mixer/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

using namespace engine;

namespace {

// Renders voices into memory at a fixed rate and judges the samples, so timing is counted in
// frames and no sound device is needed. Sine and Constant build clips whose pitch or level is
// known, Render moves the mixer on by a stretch of time, and MeasuredHz and Peak read the
// interleaved stereo result. A mixer keeps its voices and groups between renders, so successive
// Render calls in a test continue one timeline, and many checks depend on how much has been
// rendered before them.
constexpr int kRate = 48000;

std::shared_ptr<const SampleData> Sine(double hz, double seconds, int rate = kRate) {
    auto clip = std::make_shared<SampleData>();
    clip->frequency = rate;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    clip->samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        clip->samples[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    }
    return clip;
}

std::shared_ptr<const SampleData> Constant(float value, double seconds, int rate = kRate, int channels = 1) {
    auto clip = std::make_shared<SampleData>();
    clip->frequency = rate;
    clip->channels = channels;
    // The frame count is truncated before it is multiplied by the channels, so the buffer holds
    // whole frames.
    clip->samples.assign(static_cast<std::size_t>(seconds * rate) * static_cast<std::size_t>(channels), value);
    return clip;
}

std::vector<float> Render(Mixer& mixer, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate) * Mixer::kChannels);
    mixer.Render(out.data(), static_cast<int>(out.size() / Mixer::kChannels));
    return out;
}

// Frequency of the left channel between two times, from its sign changes.
double MeasuredHz(const std::vector<float>& stereo, double from, double to) {
    const auto a = static_cast<std::size_t>(from * kRate);
    const auto b = static_cast<std::size_t>(to * kRate);
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i) {
        if ((stereo[2 * (i - 1)] < 0.0f) != (stereo[2 * i] < 0.0f)) ++crossings;
    }
    // A sine changes sign twice per cycle: 1320 crossings over 1.5 s give 1320 / 2 / 1.5 = 440 Hz.
    // Both times must lie within the rendered buffer.
    return crossings / 2.0 / (to - from);
}

float Peak(const std::vector<float>& stereo, double from, double to) {
    float peak = 0.0f;
    // Doubling after the cast starts the scan on a left sample; both channels then count towards
    // the peak.
    for (auto i = static_cast<std::size_t>(from * kRate) * 2; i < static_cast<std::size_t>(to * kRate) * 2; ++i) {
        peak = std::max(peak, std::abs(stereo[i]));
    }
    return peak;
}

} // namespace

TEST(Mixer, PitchTwoPlaysAnOctaveUpInHalfTheTime) {
    Mixer mixer(kRate);
    // At pitch 2 the 1 s clip lasts 0.5 s, so the voice is still playing after 0.49 s and gone
    // after 0.51 s.
    const VoiceId voice = mixer.Play(Sine(440, 1.0), {.pitch = 2.0f});
    auto first = Render(mixer, 0.49);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_NEAR(MeasuredHz(first, 0.0, 0.49), 880.0, 5.0);
    Render(mixer, 0.02);
    EXPECT_FALSE(mixer.IsActive(voice));
    auto after = Render(mixer, 0.1);
    EXPECT_EQ(Peak(after, 0.0, 0.1), 0.0f);
}

TEST(Mixer, PitchBendAtSpeedTwoKeepsTheFrequency) {
    Mixer mixer(kRate);
    const GroupId speed = mixer.CreateGroup("AudioSpeed");
    ASSERT_TRUE(mixer.SetFloat(speed, "pitchBend", 0.5f));
    EXPECT_EQ(mixer.GetFloat(speed, "pitchBend"), 0.5f);
    // Pitch 2 raises 440 Hz to 880 Hz and the group's bend of 0.5 brings it back to 440 Hz, while
    // the clip is still consumed at double speed.
    const VoiceId voice = mixer.Play(Sine(440, 4.0), {.pitch = 2.0f, .group = speed});
    auto out = Render(mixer, 2.2);
    // Still twice as fast: the 4 s clip ends after 2 s, whatever the shifter does to pitch.
    EXPECT_FALSE(mixer.IsActive(voice));
    // Measuring from 0.3 s leaves out the start of the shifted stream, and stopping at 1.8 s stays
    // clear of the clip's end at 2 s.
    EXPECT_NEAR(MeasuredHz(out, 0.3, 1.8), 440.0, 440.0 * 0.03);
    // No gaps while the shifted stream runs: every 10 ms keeps its level.
    for (double t = 0.3; t < 1.8; t += 0.01) EXPECT_GT(Peak(out, t, t + 0.01), 0.3f) << "at " << t;

    // Back at 1, or at a bend that is no factor (a speed of 0 upstream gives 1/0), the group passes
    // the voice through untouched.
    for (const float off : {1.0f, std::numeric_limits<float>::infinity(), 0.0f}) {
        mixer.SetFloat(speed, "pitchBend", off);
        mixer.Play(Sine(440, 1.0), {.pitch = 2.0f, .group = speed});
        auto plain = Render(mixer, 0.4);
        EXPECT_NEAR(MeasuredHz(plain, 0.0, 0.4), 880.0, 5.0) << "bend " << off;
        // The clip lasts 0.5 s at pitch 2, so 0.4 s plus this 0.2 s lets it finish before the next
        // bend is tried.
        Render(mixer, 0.2);
    }
}

TEST(Mixer, PitchBendMovingEveryFrameKeepsTheStreamWhole) {
    Mixer mixer(kRate);
    const GroupId speed = mixer.CreateGroup("AudioSpeed");
    mixer.SetFloat(speed, "pitchBend", 0.5f);
    // Looping is needed because the clip lasts only 0.5 s at pitch 2, while the test renders about
    // 1.3 s.
    mixer.Play(Sine(440, 1.0), {.pitch = 2.0f, .loop = true, .group = speed});
    Render(mixer, 0.3);
    for (int frame = 0; frame < 60; ++frame) {
        // The bend climbs from 0.5 to 0.795 over the 60 frames. A shifter that started afresh on
        // each change could leave a quiet frame, which the peak check would catch.
        mixer.SetFloat(speed, "pitchBend", 0.5f + 0.005f * static_cast<float>(frame));
        auto out = Render(mixer, 1.0 / 60.0);
        EXPECT_GT(Peak(out, 0.0, 1.0 / 60.0), 0.3f) << "frame " << frame;
    }
}

TEST(Mixer, PanLawAndGains) {
    struct Case {
        float pan;
        int channels;
        float volume;
        float listener;
        float left;
        float right;
    };
    // Panning only turns down the far side: at 0.5 the left drops to half (0.25) and the right
    // stays at 0.5, while the centre leaves both at full level. Volume and listener volume
    // multiply, 0.5 * 0.5 * 0.5 = 0.125, and a pan of -3 acts as -1.
    const Case cases[] = {
        {-1.0f, 1, 1.0f, 1.0f, 0.5f, 0.0f}, {0.0f, 1, 1.0f, 1.0f, 0.5f, 0.5f},  {1.0f, 1, 1.0f, 1.0f, 0.0f, 0.5f},
        {0.5f, 1, 1.0f, 1.0f, 0.25f, 0.5f}, {-1.0f, 2, 1.0f, 1.0f, 0.5f, 0.0f}, {0.0f, 1, 0.5f, 0.5f, 0.125f, 0.125f},
        {-3.0f, 1, 1.0f, 1.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        Mixer mixer(kRate);
        mixer.SetListenerVolume(c.listener);
        mixer.Play(Constant(0.5f, 0.1, kRate, c.channels), {.volume = c.volume, .pan = c.pan});
        auto out = Render(mixer, 0.05);
        // Samples 200 and 201 are the left and right of frame 100, well inside the 0.1 s clip.
        EXPECT_FLOAT_EQ(out[200], c.left) << "pan " << c.pan << " channels " << c.channels;
        EXPECT_FLOAT_EQ(out[201], c.right) << "pan " << c.pan << " channels " << c.channels;
    }
}

TEST(Mixer, OneShotsOverlapWithoutStoppingEachOther) {
    Mixer mixer(kRate);
    auto clip = Constant(0.25f, 0.2);
    const VoiceId first = mixer.Play(clip);
    Render(mixer, 0.1);
    const VoiceId second = mixer.Play(clip);
    EXPECT_NE(first, second);
    auto both = Render(mixer, 0.05);
    EXPECT_FLOAT_EQ(both[100], 0.5f);
    EXPECT_TRUE(mixer.IsPlaying(first));
    auto later = Render(mixer, 0.1);
    EXPECT_FALSE(mixer.IsActive(first));
    EXPECT_TRUE(mixer.IsActive(second));
    // This is 0.23 s on the timeline: the first voice ended at 0.2 s and the second runs until 0.3
    // s, so one level of 0.25 remains.
    EXPECT_FLOAT_EQ(later[2 * static_cast<std::size_t>(0.08 * kRate)], 0.25f);
}

TEST(Mixer, PausedVoiceIsNotPlayingAndHoldsItsPlace) {
    Mixer mixer(kRate);
    const VoiceId voice = mixer.Play(Constant(0.5f, 1.0));
    Render(mixer, 0.25);
    mixer.SetPaused(voice, true);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_TRUE(mixer.IsActive(voice));
    auto silent = Render(mixer, 0.5);
    EXPECT_EQ(Peak(silent, 0.0, 0.5), 0.0f);
    EXPECT_EQ(mixer.SamplePosition(voice), kRate / 4);
    mixer.SetPaused(voice, false);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // 0.25 s before the pause plus 0.74 s makes 0.99 s of a 1 s clip. Had the paused 0.5 s
    // counted, the voice would have ended during this render.
    Render(mixer, 0.74);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    Render(mixer, 0.02);
    EXPECT_FALSE(mixer.IsActive(voice));
}

TEST(Mixer, ClipsAtOtherRatesAreResampledOnceAndKeepTheirOwnPositions) {
    Mixer mixer(kRate);
    auto clip = Sine(440, 1.0, 16000);
    auto ready = mixer.Prepare(clip);
    EXPECT_EQ(ready->frequency, kRate);
    EXPECT_EQ(ready->Frames(), kRate);
    // The same pointer comes back, so a second Prepare reuses the resampled data instead of
    // converting again.
    EXPECT_EQ(mixer.Prepare(clip), ready);

    const VoiceId voice = mixer.Play(clip);
    auto out = Render(mixer, 0.5);
    EXPECT_NEAR(MeasuredHz(out, 0.0, 0.5), 440.0, 5.0);
    // Positions count in the clip's own 16000 Hz frames, so half a second is 8000 and not the
    // 24000 frames rendered; likewise 12000 below means 0.75 s.
    EXPECT_EQ(mixer.SamplePosition(voice), 8000);
    EXPECT_DOUBLE_EQ(mixer.Time(voice), 0.5);
    mixer.SetSamplePosition(voice, 12000);
    EXPECT_DOUBLE_EQ(mixer.Time(voice), 0.75);
}

TEST(Mixer, LoopingVoiceWrapsAndStopEndsIt) {
    Mixer mixer(kRate);
    const VoiceId voice = mixer.Play(Constant(0.5f, 0.1), {.loop = true});
    auto out = Render(mixer, 0.35);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // 0.35 s is three passes of the 0.1 s clip plus 0.05 s, which is 2400 frames into the fourth.
    EXPECT_EQ(mixer.SamplePosition(voice), kRate * 5 / 100);
    EXPECT_FLOAT_EQ(out[2 * static_cast<std::size_t>(0.3 * kRate)], 0.5f);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsActive(voice));
    EXPECT_EQ(Peak(Render(mixer, 0.05), 0.0, 0.05), 0.0f);
}

TEST(Mixer, FullVoiceTableRefusesAndEndedSlotsAreReused) {
    Mixer mixer(kRate, 2);
    auto clip = Constant(0.1f, 0.01);
    EXPECT_TRUE(mixer.Play(clip));
    EXPECT_TRUE(mixer.Play(clip));
    // With both slots taken a new voice is refused, and neither running one is cut off to make
    // room.
    EXPECT_FALSE(mixer.Play(clip));
    EXPECT_FALSE(mixer.Play(std::make_shared<SampleData>()));
    // 0.02 s outlasts the 0.01 s clips, so both slots are free again and the next voice is the
    // only active one.
    Render(mixer, 0.02);
    const VoiceId again = mixer.Play(clip);
    EXPECT_TRUE(again);
    EXPECT_EQ(mixer.ActiveVoices(), 1);
}
