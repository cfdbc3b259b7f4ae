// The fixed-length capture: a scene file whose timer begins it, 16 slices to a second, normalising, failures.
#include "CaptureFixture.h"

#include "engine/scene/SceneFile.h"
#include "speech/capture/FixedAudioCapture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

using namespace ZestLib;

namespace {

class FixedCapture : public speech_tests::CaptureFixture {
protected:
    std::vector<std::vector<float>> recordings;
    int failures = 0;
    int ended = 0;

    void Watch(FixedAudioCapture* capture) {
        capture->onSuccess.AddListener([this](const std::vector<float>& samples) { recordings.push_back(samples); });
        capture->onFailure.AddListener([this] { ++failures; });
        capture->onEnded.AddListener([this] { ++ended; });
    }
};

/// Rises from 1/4096 to 1 over every 4096 frames, at half strength.
float Saw(std::int64_t frame) {
    return 0.5f * static_cast<float>(frame % 4096 + 1) / 4096.0f;
}

TEST_F(FixedCapture, SceneTimerBeginsASecondOfSixteenSlices) {
    std::ifstream file(std::string(ZS_SOURCE_DIR) + "/tests/speech/FixedCapture.json");
    std::stringstream text;
    text << file.rdbuf();
    mic->SetSignal(Saw);
    auto report = engine::scene::LoadDocumentText(w.world(), text.str(), "FixedCapture.json");
    ASSERT_TRUE(report.problems.empty());
    auto* capture = report.roots[0]->GetComponent<FixedAudioCapture>();
    ASSERT_TRUE(capture);
    Watch(capture);

    Seconds(0.2);
    EXPECT_FALSE(capture->IsRunning()); // warm, waiting for the timer
    Seconds(0.2);
    EXPECT_TRUE(capture->IsRunning());
    Seconds(1.5);
    EXPECT_FALSE(capture->IsRunning());
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(recordings.size(), 1u);
    const auto& samples = recordings[0];
    ASSERT_EQ(samples.size(), 16u * 1024);
    // Normalised to a peak of 1, and the slices join without a gap.
    EXPECT_FLOAT_EQ(*std::max_element(samples.begin(), samples.end()), 1.0f);
    const int first = static_cast<int>(samples[0] * 4096.0f + 0.5f) - 1;
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_FLOAT_EQ(samples[i], 2 * Saw(first + static_cast<std::int64_t>(i))) << i;
    EXPECT_EQ(failures, 0);
}

TEST_F(FixedCapture, SilenceStaysZeroAndProblemsAndTimeoutsFail) {
    bool live = true;
    mic->SetSignal([&](std::int64_t f) { return live ? Saw(f) : 0.0f; });
    auto* capture = w.Create("Capture")->AddComponent<FixedAudioCapture>();
    capture->secondsToRecord = 0.2f;
    Watch(capture);
    Frames(3);
    live = false;
    Seconds(0.2);
    capture->Begin();
    Seconds(0.5);
    ASSERT_EQ(recordings.size(), 1u);
    EXPECT_EQ(recordings[0].size(), 4u * 1024); // the first slice reaching 0.2 s
    EXPECT_TRUE(std::all_of(recordings[0].begin(), recordings[0].end(), [](float v) { return v == 0.0f; }));

    capture->onTimeout.Invoke();
    EXPECT_EQ(failures, 1);
    AudioCaptureBase::SetFlags({false, true});
    capture->Begin();
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(Count("microphone", "Skipping microphone"), 1);
    // Outside a capture there is nothing to hand over.
    capture->StopRecording();
    EXPECT_EQ(recordings.size(), 1u);
}

} // namespace
