// AudioCaptureBase: the base of the microphone captures: warms a recording up, then hands over one 64 ms slice per frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/events/EventKinds.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace ZestLib {

class AudioInput;

/// Waking tries the candidate rates in turn until one delivers a signal within `micStartTimeout` seconds
/// of game time; `Begin` then captures at once (or as soon as the warm-up completes). While running, each
/// frame takes at most one slice of 1024 samples at 16 kHz, measures its peak and calls the hooks. A
/// microphone problem in any capture makes every later `Begin` of every capture report "Skipping microphone".
class AudioCaptureBase : public engine::Behaviour {
public:
    /// Candidate raw recording rates in Hz, tried first to last.
    static constexpr std::array<int, 4> Frequencies{16000, 22050, 44100, 48000};
    /// Seconds in one slice.
    static constexpr float SliceDuration = 0.064f;
    /// Samples in one slice at 16 kHz.
    static constexpr int SliceSamples = 1024;

    /// Empty: the default microphone.
    std::string deviceName;
    /// Seconds one candidate rate has to deliver a signal.
    float micStartTimeout = 1;
    /// Peaks that show as meter level 0 and 1.
    float meterFloor = 0;
    float meterCeiling = 1;
    /// The problem text on a microphone problem.
    SingleStringEvent onError;
    /// Raised when `Begin` itself starts the warm-up.
    engine::SceneEvent<> onBegin;
    /// Raised whenever the capture ends.
    engine::SceneEvent<> onEnded;

    AudioCaptureBase();
    ~AudioCaptureBase() override;

    /// Asks for a capture: nothing while capturing; starts at once when warm, else when the warm-up completes.
    virtual void Begin();
    /// While warming up or running: the capture ends after its next slice.
    void Abort();
    /// True while warming up or running.
    bool IsRunning() const { return phase_ != Phase::None; }
    /// While true the per-frame step does nothing (the ring keeps recording).
    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    /// The last slice's peak between `meterFloor` and `meterCeiling`, as 0..1.
    float GetMeterLevel() const;
    float MeterLevel() const { return GetMeterLevel(); }
    /// Seconds of game time since the capture started, counting the slice taken from before the start.
    float RunTime() const;
    /// The last slice's peak.
    float CurrentEnergy() const { return peak_; }

    /// The root of the largest mean of two neighbouring absolute values (the last pair left out); 0 for
    /// fewer than three samples.
    static float TwoSampleMax(std::span<const float> samples);

    /// The flags every capture shares, for a run that starts afresh (tests).
    struct SharedFlags {
        bool firstTime = true;
        bool missingMicrophone = false;
    };
    static SharedFlags Flags();
    static void SetFlags(SharedFlags flags);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Takes the next candidate rate and opens its shared input.
    virtual void DequeueFrequency();
    /// Once when capturing starts, before the first slice.
    virtual void InternalStarted() {}
    /// At the start of End.
    virtual void InternalEnd() {}
    /// Ends the capture; the input stays open and warm, so the next Begin captures at once.
    virtual void End();
    /// After each InternalCaptured; false ends the capture. The base is false once after Abort.
    virtual bool ShouldContinue();
    /// After each slice, which is in the slice buffer.
    virtual void InternalCaptured(float /*peak*/) {}

    /// A copy of the last slice's 1024 samples.
    std::vector<float> GetSamples() const { return slice_; }
    /// The last slice, without a copy.
    std::span<const float> Slice() const { return slice_; }

private:
    enum class Phase { None, WarmUp, Running };

    void StartWarmUp();
    void StepWarmUp();
    void StepRunning();
    void StartCapturing();
    void MicrophoneProblem(const std::string& message);
    void ReleaseInput();
    static double Now();

    AudioInput* input_ = nullptr;
    double warmUpStart_ = 0;
    double captureStart_ = 0;
    int lastSliceEnd_ = 0;
    float peak_ = 0;
    std::vector<float> slice_;
    std::vector<int> ratesLeft_;
    Phase phase_ = Phase::None;
    bool paused_ = false;
    bool abort_ = false;
    bool warmUpStarted_ = false;
    bool warmUpComplete_ = false;
    bool autoStart_ = false;
};

} // namespace ZestLib
