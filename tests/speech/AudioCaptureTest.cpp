// The capture's warm-up, slices, hooks, pause and microphone problems, on the fake microphone and the manual clock.
#include "CaptureFixture.h"

#include "engine/reflect/Reflect.h"
#include "speech/capture/AudioCaptureBase.h"
#include "speech/capture/AudioInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using namespace ZestLib;
using speech_tests::Ramp;
using speech_tests::RampEnd;

/// Records every hook call and every slice.
class ProbeCapture : public AudioCaptureBase {
public:
    // These count the hooks, while the fixture counts the onBegin and onEnded events. The two can
    // differ: a capture refused at Begin raises onEnded without having started.
    int started = 0;
    int ended = 0;
    // Entry k here and in peaks comes from the same InternalCaptured call. The list of
    // ShouldContinue answers has its own count.
    std::vector<std::vector<float>> slices;
    std::vector<float> peaks;
    std::vector<bool> continued;

    // Ends the capture at once, unlike Abort, which lets one more slice through.
    void EndNow() { End(); }
    std::vector<float> Samples() const { return GetSamples(); }

protected:
    void InternalStarted() override { ++started; }
    void InternalEnd() override { ++ended; }
    void InternalCaptured(float peak) override {
        peaks.push_back(peak);
        // The samples are copied during the hook because GetSamples gives the latest slice, which
        // the next one replaces.
        slices.push_back(GetSamples());
    }
    // Passes on the base's answer unchanged, so recording it does not alter when the capture
    // stops.
    bool ShouldContinue() override {
        continued.push_back(AudioCaptureBase::ShouldContinue());
        return continued.back();
    }
};

ZS_REFLECT(ProbeCapture) { type.Base<ZestLib::AudioCaptureBase>(); }

namespace {

// Adds probe captures to the fixture's world. The errors and event counts are shared by the
// captures of a test, so with several of them the totals are sums.
class AudioCapture : public speech_tests::CaptureFixture {
protected:
    // An active object starts its warm-up inside AddComponent, before the listeners below exist.
    // Pass false to set the device first or to hear an error raised at wake, then activate the
    // object.
    ProbeCapture* Add(const std::string& name = "Capture", bool active = true) {
        auto* object = w.Create(name);
        object->SetActive(active);
        auto* capture = object->AddComponent<ProbeCapture>();
        capture->onError.AddListener([this](const std::string& message) { errors.push_back(message); });
        capture->onEnded.AddListener([this] { ++endedEvents; });
        capture->onBegin.AddListener([this] { ++beginEvents; });
        return capture;
    }
    std::vector<std::string> errors;
    int endedEvents = 0;
    int beginEvents = 0;
};

TEST(AudioCaptureSlicePeak, TwoSampleMaxLeavesTheLastPairOut) {
    // The expected peaks fit the square root of the mean size of two neighbouring samples, taken
    // at its largest. {0.25, 0.25, 1} gives the root of 0.25, which is 0.5; the last pair, 0.25
    // and 1, would give about 0.79 but is left out. So two samples, being just one pair, give 0.
    struct Case {
        std::vector<float> samples;
        float peak;
    };
    const Case cases[] = {
        {{}, 0},
        {{1, 1}, 0},
        {{0.25f, 0.25f, 1.0f}, 0.5f},
        {{0, -1, 0, 0}, std::sqrt(0.5f)},
        {{0.04f, 0.04f, 0.04f, 0.04f}, 0.2f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(AudioCaptureBase::TwoSampleMax(c.samples), c.peak) << c.samples.size();
}

TEST_F(AudioCapture, CandidateRatesFollowTheDeviceCaps) {
    // The two numbers are the lowest and highest rate of the device, and {0, 0} sets no limit.
    mic->AddDevice("Any", {0, 0});
    mic->AddDevice("High", {44100, 48000});
    mic->AddDevice("Low", {8000, 11025});
    const std::vector<int> all(AudioCaptureBase::Frequencies.begin(), AudioCaptureBase::Frequencies.end());
    EXPECT_EQ(AudioInput::InRangeFrequencies("Any", AudioCaptureBase::Frequencies), all);
    EXPECT_EQ(AudioInput::InRangeFrequencies("High", AudioCaptureBase::Frequencies), (std::vector<int>{44100, 48000}));
    EXPECT_TRUE(AudioInput::InRangeFrequencies("Low", AudioCaptureBase::Frequencies).empty());

    // Set before the object becomes active, so the warm-up at wake sees the device.
    auto* high = Add("High", false);
    high->deviceName = "High";
    high->Owner()->SetActive(true);
    // The warm-up starts with the first candidate in the device's range and skips the lower ones.
    EXPECT_EQ(Count("audio", "Audio Capture - trying mic at 44100Hz"), 1);
    EXPECT_EQ(mic->RecordingRate("High"), 44100);

    auto* low = Add("Low", false);
    low->deviceName = "Low";
    low->Owner()->SetActive(true);
    EXPECT_EQ(Count("microphone", "Microphone not supported"), 1);
    EXPECT_EQ(errors, std::vector<std::string>{"Microphone not supported"});
    EXPECT_FALSE(low->IsRunning());
    // Low ended without a Begin, because it had no rate to try. The count covers both captures, so
    // High has not ended.
    EXPECT_EQ(endedEvents, 1);
}

TEST_F(AudioCapture, SilentMicrophoneTimesOutPerRateThenEveryBeginSkips) {
    auto* capture = Add();
    capture->Begin();
    // The four rates are tried one after the other, and their four timeouts have to fit into this
    // time.
    Seconds(4.5);
    for (int rate : AudioCaptureBase::Frequencies)
        EXPECT_EQ(Count("audio", fmt::format("trying mic at {}Hz", rate)), 1) << rate;
    EXPECT_EQ(Count("audio", "Audio Capture - timeout for this frequency"), 4);
    EXPECT_EQ(Count("microphone", "Microphone not working"), 1);
    EXPECT_EQ(errors, std::vector<std::string>{"Microphone not working"});
    EXPECT_FALSE(capture->IsRunning());
    EXPECT_EQ(mic->RecordingRate(""), 0);
    // This flag is shared by the captures and outlives the one that set it, which is why the later
    // ones skip.
    EXPECT_TRUE(AudioCaptureBase::Flags().missingMicrophone);
    for (const auto& m : lines) {
        if (m.category == "microphone") {
            EXPECT_EQ(m.audience, Audience::User);
        }
    }

    // A later capture, even on a working microphone, skips at once.
    mic->SetSignal(Ramp);
    auto* later = Add("Later");
    later->Begin();
    capture->Begin();
    EXPECT_EQ(errors, (std::vector<std::string>{"Microphone not working", "Skipping microphone", "Skipping microphone"}));
    // One end from the timeouts and one from each of the two skipped begins.
    EXPECT_EQ(endedEvents, 3);
    EXPECT_EQ(later->started, 0);
}

TEST_F(AudioCapture, NoDeviceIsReportedByBeginBeforeAnyWarmUp) {
    mic->ClearDevices();
    // Stays inactive so that no warm-up runs at wake: the error below can only come from Begin.
    auto* capture = Add("Capture", false);
    capture->Begin();
    EXPECT_EQ(Count("audio", "Audio Capture recognizes the following device(s): "), 1);
    EXPECT_EQ(errors, std::vector<std::string>{"No microphone found"});
    EXPECT_EQ(beginEvents, 0);
}

TEST_F(AudioCapture, SharedFlagsGoBackWithTheWorld) {
    {
        // The flags go back when this world is destroyed at the closing brace, so the checks have
        // to stand after it.
        testing_support::TestWorld other;
        // The opposite of both values expected below, so the test can't pass on flags that were
        // left as set here.
        AudioCaptureBase::SetFlags({false, true});
    }
    EXPECT_TRUE(AudioCaptureBase::Flags().firstTime);
    EXPECT_FALSE(AudioCaptureBase::Flags().missingMicrophone);
}

TEST_F(AudioCapture, BeginDuringWarmUpStartsInTheFrameItCompletesAndNothingDuringACapture) {
    bool live = false;
    // Gives silence until live is set. The warm-up waits for sound, so the test decides in which
    // frame it completes.
    mic->SetSignal([&](std::int64_t f) { return live ? Ramp(f) : 0.0f; });
    auto* capture = Add();
    Frames(5);
    EXPECT_TRUE(capture->IsRunning());
    capture->Begin();
    Frames(5);
    // The Begin was taken but is held until the warm-up is done, and the onBegin event waits with
    // it.
    EXPECT_EQ(capture->started, 0);
    EXPECT_EQ(beginEvents, 0);

    live = true;
    Frame();
    EXPECT_EQ(capture->started, 1);
    EXPECT_EQ(Count("audio", "; capturing audio..."), 1);
    // A Begin while capturing changes nothing: no second start, no second log line and no error.
    capture->Begin();
    Frames(3);
    EXPECT_EQ(capture->started, 1);
    EXPECT_EQ(Count("audio", "; capturing audio..."), 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioCapture, SlicesRunOnFromTheStartAcrossTheRingsEndWithoutGaps) {
    mic->SetSignal(Ramp);
    auto* capture = Add();
    Frames(3);
    EXPECT_FALSE(capture->IsRunning()); // warm and idle
    // Read before Begin, because the first slice ends at the microphone's position at that moment.
    const int start = mic->Position("");
    const double startTime = w.clock().Now();
    capture->Begin();
    // The first slice was recorded before the start, so the run time begins at one slice's length
    // and not at 0.
    EXPECT_FLOAT_EQ(capture->RunTime(), AudioCaptureBase::SliceDuration);
    // At 16000 samples a second this is 24000 samples, more than the ring's 16000, so the wrap is
    // sure to occur. It also gives about 23 slices of 1024, enough for the minimum of 20 below.
    Seconds(1.5);
    EXPECT_NEAR(capture->RunTime(), w.clock().Now() - startTime + AudioCaptureBase::SliceDuration, 1e-4);

    // The first slice is the 64 ms that ended at the start.
    ASSERT_GE(capture->slices.size(), 20u);
    EXPECT_EQ(RampEnd(capture->slices[0].back()), start);
    // Each slice ends 1024 samples after the one before, the ring's wrap included.
    bool wrapped = false;
    for (std::size_t k = 1; k < capture->slices.size(); ++k) {
        const int previous = RampEnd(capture->slices[k - 1].back());
        const int end = RampEnd(capture->slices[k].back());
        // RampEnd turns a sample value back into the ring position just after it. A slice that
        // follows one ending at 15500 must end at 16524 % 16000 = 524.
        EXPECT_EQ(end, (previous + 1024) % 16000) << k;
        // An end below the one before means that the ring wrapped. Without this the loop could
        // pass on data that did not cover the case.
        wrapped = wrapped || end < previous;
        const auto& s = capture->slices[k];
        // The slice holds the 1024 positions before end. Adding 16000 keeps the remainder from
        // going negative: with end 524 and i 0 the sum is 15500, the place where the slice before
        // ended.
        for (std::size_t i = 0; i < s.size(); ++i)
            ASSERT_FLOAT_EQ(s[i], Ramp((end - 1024 + static_cast<int>(i) + 16000) % 16000)) << k << " " << i;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(capture->Samples(), capture->slices.back());
    EXPECT_FLOAT_EQ(capture->CurrentEnergy(), capture->peaks.back());
    EXPECT_FLOAT_EQ(capture->peaks.back(), AudioCaptureBase::TwoSampleMax(capture->slices.back()));
}

TEST_F(AudioCapture, AbortEndsAfterTheNextSliceAndTheBaseSaysSoOnce) {
    mic->SetSignal(Ramp);
    auto* capture = Add();
    Frames(3);
    capture->Begin();
    Frames(30);
    const std::size_t before = capture->slices.size();
    capture->Abort();
    Frames(30);
    // The abort is acted on when a slice is complete, so just one more comes, however many frames
    // follow.
    EXPECT_EQ(capture->slices.size(), before + 1);
    EXPECT_FALSE(capture->IsRunning());
    EXPECT_EQ(capture->ended, 1);
    EXPECT_EQ(endedEvents, 1);
    // The base answers false once and the capture stops there; a repeated false would mean that it
    // was asked again after its end.
    EXPECT_EQ(std::count(capture->continued.begin(), capture->continued.end(), false), 1);
    EXPECT_FALSE(capture->continued.back());

    // Still warm: Begin captures at once, and the abort is spent.
    capture->Begin();
    EXPECT_EQ(capture->started, 2);
    Frames(30);
    EXPECT_TRUE(capture->IsRunning());
    // Still the one false from the first run: a leftover abort would have added another and ended
    // this run too.
    EXPECT_EQ(std::count(capture->continued.begin(), capture->continued.end(), false), 1);
}

TEST_F(AudioCapture, PausedTakesNothingAndResumesWhereItLeftOff) {
    mic->SetSignal(Ramp);
    auto* capture = Add();
    Frames(3);
    capture->Begin();
    Frames(20);
    capture->SetPaused(true);
    const std::size_t before = capture->slices.size();
    const int lastEnd = RampEnd(capture->slices.back().back());
    // About 4800 samples go by, between four and five slices. This stays below the second of sound
    // that the ring holds, so the samples after the last slice are not yet overwritten.
    Seconds(0.3);
    EXPECT_EQ(capture->slices.size(), before);
    EXPECT_TRUE(capture->IsRunning());
    capture->SetPaused(false);
    Frame();
    ASSERT_EQ(capture->slices.size(), before + 1);
    // The slice after the pause starts at the sample where the last one ended, so sound recorded
    // during the pause is taken later and not dropped.
    EXPECT_EQ(RampEnd(capture->slices.back().back()), (lastEnd + 1024) % 16000);
    // Behind by more than a slice, it catches up one slice a frame.
    Frame();
    EXPECT_EQ(capture->slices.size(), before + 2);
}

TEST_F(AudioCapture, MeterLevelSpansFloorToCeilingAndReadsZeroWhenTheyMeet) {
    mic->SetSignal([](std::int64_t) { return 0.16f; }); // peak 0.4
    auto* capture = Add();
    Frames(3);
    capture->Begin();
    Frames(10);
    // The levels below are worked out from a peak of 0.4, so the test stops here if that is not
    // met.
    ASSERT_FLOAT_EQ(capture->CurrentEnergy(), 0.4f);
    struct Case {
        float floor, ceiling, level;
    };
    // The level is the peak's place between floor and ceiling, kept within 0 and 1: for 0.2 to 0.6
    // it is (0.4 - 0.2) / 0.4 = 0.5. A floor above the peak gives 0 and a ceiling below it gives
    // 1. Equal bounds give 0, where the formula would divide by 0.
    for (const Case& c : {Case{0, 1, 0.4f}, Case{0.2f, 0.6f, 0.5f}, Case{0.5f, 1, 0}, Case{0, 0.2f, 1}, Case{0.3f, 0.3f, 0}}) {
        capture->meterFloor = c.floor;
        capture->meterCeiling = c.ceiling;
        EXPECT_FLOAT_EQ(capture->MeterLevel(), c.level) << c.floor << ".." << c.ceiling;
    }
}

TEST_F(AudioCapture, EndDuringWarmUpLetsTheNextBeginWarmUpAgain) {
    bool live = false;
    mic->SetSignal([&](std::int64_t f) { return live ? Ramp(f) : 0.0f; });
    auto* capture = Add();
    Frames(5);
    capture->EndNow();
    EXPECT_FALSE(capture->IsRunning());
    // Ending gives the recording back, and as no other capture holds it, the microphone stops.
    EXPECT_EQ(AudioInputManager::ReferenceCount("", 16000), 0);
    EXPECT_EQ(mic->RecordingRate(""), 0);

    live = true;
    capture->Begin();
    EXPECT_EQ(beginEvents, 1);
    // Once for the warm-up at wake and once for this Begin. An end during the warm-up does not
    // count as a missing microphone, or Begin would have skipped.
    EXPECT_EQ(Count("audio", "trying mic at 16000Hz"), 2);
    Frames(2);
    EXPECT_EQ(capture->started, 1);
    EXPECT_TRUE(capture->IsRunning());
}

TEST_F(AudioCapture, TwoCapturesShareOneRecordingUntilTheLastGoes) {
    mic->SetSignal(Ramp);
    auto* first = Add("First");
    auto* second = Add("Second");
    // Both hold the recording from their warm-up on, before either has begun.
    EXPECT_EQ(AudioInputManager::ReferenceCount("", 16000), 2);
    Frames(3);
    first->Begin();
    second->Begin();
    Frames(10);
    ASSERT_FALSE(first->slices.empty());
    // Both began in the same frame on the same recording, so their first slices are equal sample
    // for sample.
    EXPECT_EQ(first->slices[0], second->slices[0]);

    w->Destroy(first->Owner());
    Frames(10);
    EXPECT_EQ(AudioInputManager::ReferenceCount("", 16000), 1);
    EXPECT_EQ(Count("audio", "but 1 more references remain. DeviceName: , Frequency: 16000"), 1);
    // The second capture still holds a reference, so the recording must go on, and its slices
    // below must keep coming.
    EXPECT_TRUE(mic->IsRecording(""));
    const std::size_t before = second->slices.size();
    Frames(10);
    EXPECT_GT(second->slices.size(), before);

    w->Destroy(second->Owner());
    Frame();
    EXPECT_EQ(AudioInputManager::ReferenceCount("", 16000), 0);
    EXPECT_EQ(Count("audio", "All references to the AudioInput have been released. DeviceName: , Frequency: 16000"), 1);
    // With the last reference gone the microphone itself stops.
    EXPECT_FALSE(mic->IsRecording(""));
}

} // namespace
