/*
 * Tests the ring buffer of AudioStream alone, then the same stream as played by a Mixer. Writes,
 * reads and fill levels are counted in stereo frames, so each buffer holds twice as many floats.
 * Frames carry their own number as the sample value, so a lost or misplaced one shows.
 */
#include "engine/mixer/AudioStream.h"
#include "engine/mixer/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Left holds the frame number and right its negative, so swapped channels are noticed too.
std::vector<float> Ramp(int frames, float from) {
    std::vector<float> v;
    for (int i = 0; i < frames; ++i) {
        v.push_back(from + static_cast<float>(i));
        v.push_back(-(from + static_cast<float>(i)));
    }
    return v;
}

TEST(AudioStream, RingKeepsOrderAcrossTheWrapDropsWhatDoesNotFitAndDiscards) {
    AudioStream s(1024);
    std::vector<float> out(2 * 1024, 0.0f);
    EXPECT_EQ(s.Write(Ramp(1000, 0).data(), 1000), 1000);
    EXPECT_EQ(s.Read(out.data(), 900, 1.0f), 900);
    // 100 frames are still unread, so 1024 - 100 = 924 fit. The last one kept has the value 1000 +
    // 923 = 1923.
    EXPECT_EQ(s.Write(Ramp(1200, 1000).data(), 1200), 924); // full: the rest is lost, the writer never waits
    std::fill(out.begin(), out.end(), 0.0f);
    EXPECT_EQ(s.Read(out.data(), 1024, 0.5f), 1024);
    EXPECT_FLOAT_EQ(out[0], 900 * 0.5f);        // the first unread frame, scaled by the gain
    EXPECT_FLOAT_EQ(out[2 * 100], 1000 * 0.5f); // across the wrap in order
    EXPECT_FLOAT_EQ(out[2 * 1023 + 1], -1923 * 0.5f);
    EXPECT_EQ(s.Buffered(), 0);

    s.Write(Ramp(100, 0).data(), 100);
    s.Discard();
    s.Write(Ramp(10, 500).data(), 10);
    std::fill(out.begin(), out.end(), 0.0f);
    EXPECT_EQ(s.Read(out.data(), 64, 1.0f), 10); // only what came after the discard
    EXPECT_FLOAT_EQ(out[0], 500);
}

TEST(AudioStream, MixerPlaysItThroughItsGroupUntilClosedAndHoldsItWhilePaused) {
    Mixer mixer(48000);
    auto stream = std::make_shared<AudioStream>(4096);
    const GroupId group = mixer.CreateGroup("Video");
    stream->SetGroup(group);
    ASSERT_TRUE(mixer.AddStream(stream));
    const std::vector<float> constant(2 * 512, 0.5f);
    stream->Write(constant.data(), 512);
    std::vector<float> out(2 * 256);

    stream->SetPaused(true);
    mixer.Render(out.data(), 256);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(stream->Buffered(), 512); // paused: kept for later

    stream->SetPaused(false);
    stream->SetVolume(0.5f);
    mixer.Render(out.data(), 256);
    // Sample 0.5 times volume 0.5.
    EXPECT_FLOAT_EQ(out[10], 0.25f);
    stream->SetMuted(true);
    // Takes the second half of the 512 frames, so the stream is empty afterwards.
    mixer.Render(out.data(), 256);
    EXPECT_EQ(out[10], 0.0f);
    EXPECT_EQ(stream->Buffered(), 0); // muted still plays on, unheard
    mixer.Render(out.data(), 256);    // run dry: silence, no harm
    EXPECT_EQ(out[10], 0.0f);

    stream->Close();
    // Collect lets go of closed streams, leaving the test's pointer as the sole owner.
    mixer.Collect();
    EXPECT_EQ(mixer.ActiveStreams(), 0);
    EXPECT_EQ(stream.use_count(), 1);
}

} // namespace
