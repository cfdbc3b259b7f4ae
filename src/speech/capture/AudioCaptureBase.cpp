/*
 * Runs a microphone capture as a state machine that Update steps once per frame: none, warming up,
 * running. Warm-up opens one candidate rate at a time through AudioInputManager until a window
 * holds a non-zero sample; that input then stays open from capture to capture until OnDestroy.
 * While running, the distance between the recording position and lastSliceEnd_ tells when a whole
 * slice is ready in slice_ for the hooks. Stops and microphone problems leave through End, and the
 * flags in Shared() join all captures.
 */
#include "speech/capture/AudioCaptureBase.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "foundation/logging/Logger.h"
#include "speech/capture/AudioInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ZestLib {

namespace {

// Nothing in a capture clears missingMicrophone once it is set; SetFlags is the one way back.
AudioCaptureBase::SharedFlags& Shared() {
    static AudioCaptureBase::SharedFlags flags;
    return flags;
}

constexpr const char* kAudio = "audio";

} // namespace

AudioCaptureBase::AudioCaptureBase() : slice_(SliceSamples, 0.0f) {}

AudioCaptureBase::~AudioCaptureBase() = default;

AudioCaptureBase::SharedFlags AudioCaptureBase::Flags() {
    return Shared();
}

void AudioCaptureBase::SetFlags(SharedFlags flags) {
    Shared() = flags;
}

double AudioCaptureBase::Now() {
    return engine::Time::TimeSinceStart();
}

float AudioCaptureBase::TwoSampleMax(std::span<const float> samples) {
    float largest = 0;
    // Adding 2 to i avoids size() - 2, which would wrap to a huge value for an empty span.
    for (std::size_t i = 0; i + 2 < samples.size(); ++i) {
        largest = std::max(largest, (std::fabs(samples[i]) + std::fabs(samples[i + 1])) / 2.0f);
    }
    // The root lifts quiet sound: a mean of 0.01 becomes 0.1. A lone spike of 1 among zeros has a
    // mean of 0.5 and gives about 0.71.
    return std::sqrt(largest);
}

float AudioCaptureBase::GetMeterLevel() const {
    // An empty range would divide by zero. With floor 0.2 and ceiling 0.6, a peak of 0.3 gives
    // 0.25.
    if (meterCeiling == meterFloor) return 0;
    return std::clamp((peak_ - meterFloor) / (meterCeiling - meterFloor), 0.0f, 1.0f);
}

float AudioCaptureBase::RunTime() const {
    return static_cast<float>(Now() - captureStart_);
}

void AudioCaptureBase::Awake() {
    StartWarmUp();
}

void AudioCaptureBase::OnDestroy() {
    ReleaseInput();
}

void AudioCaptureBase::StartWarmUp() {
    if (warmUpStarted_) return;
    warmUpStarted_ = true;
    ratesLeft_ = AudioInput::InRangeFrequencies(deviceName, Frequencies);
    if (ratesLeft_.empty()) {
        MicrophoneProblem("Microphone not supported");
        return;
    }
    DequeueFrequency();
}

// Overwrites input_, so a held input must go through ReleaseInput first or its reference is never
// given back.
void AudioCaptureBase::DequeueFrequency() {
    if (ratesLeft_.empty()) return;
    const int rate = ratesLeft_.front();
    ratesLeft_.erase(ratesLeft_.begin());
    input_ = AudioInputManager::GetAudioInput(deviceName, rate);
    warmUpStart_ = Now();
    phase_ = Phase::WarmUp;
    Logger::Log(fmt::format("Audio Capture - trying mic at {0}Hz", rate), kAudio);
}

void AudioCaptureBase::Begin() {
    if (phase_ == Phase::Running) return;
    if (Shared().missingMicrophone) {
        MicrophoneProblem("Skipping microphone");
        return;
    }
    // Awake usually starts the warm-up; this branch serves a Begin that comes earlier, or after
    // End dropped an unfinished warm-up.
    if (!warmUpStarted_) {
        const std::vector<std::string> devices = AudioInput::GetDevices();
        if (Shared().firstTime) {
            Shared().firstTime = false;
            Logger::Log(fmt::format("Audio Capture recognizes the following device(s): {}", fmt::join(devices, ",")), kAudio);
        }
        if (devices.empty()) {
            MicrophoneProblem("No microphone found");
            return;
        }
        onBegin.Invoke();
        autoStart_ = true;
        StartWarmUp();
        return;
    }
    if (warmUpComplete_) {
        StartCapturing();
        return;
    }
    autoStart_ = true;
}

void AudioCaptureBase::Abort() {
    // Only a flag: ShouldContinue reads it after the next slice, so the hooks still get that slice
    // and a paused capture ends only after it resumes.
    if (phase_ != Phase::None) abort_ = true;
}

void AudioCaptureBase::Update() {
    if (paused_) return;
    if (phase_ == Phase::WarmUp)
        StepWarmUp();
    else if (phase_ == Phase::Running)
        StepRunning();
}

void AudioCaptureBase::StepWarmUp() {
    const int position = input_ ? input_->GetPosition() : 0;
    if (position > 0) {
        // The start may be negative: position 300 gives -724, which GetBuffer wraps to 15276.
        input_->GetBuffer(slice_, position - SliceSamples);
        // A moving position is not enough, since a device can record nothing but zeros.
        if (std::any_of(slice_.begin(), slice_.end(), [](float v) { return v != 0.0f; })) {
            warmUpComplete_ = true;
            if (autoStart_)
                StartCapturing();
            else
                phase_ = Phase::None;
            return;
        }
    }
    if (Now() - warmUpStart_ <= micStartTimeout) return;
    Logger::Log("Audio Capture - timeout for this frequency", kAudio);
    ReleaseInput();
    if (ratesLeft_.empty())
        MicrophoneProblem("Microphone not working");
    else
        DequeueFrequency();
}

void AudioCaptureBase::StartCapturing() {
    if (!input_) return;
    autoStart_ = false;
    const int position = input_->GetPosition();
    const double now = Now();
    captureStart_ = now - SliceDuration;
    // Starts one slice back, so the first step finds a full slice at once. Position 500 gives
    // 15476, and StepRunning then measures 500 - 15476 + 16000 = 1024. Adding ClipSamples keeps
    // the remainder from going negative.
    lastSliceEnd_ = (position - SliceSamples + AudioInput::ClipSamples) % AudioInput::ClipSamples;
    peak_ = 0;
    phase_ = Phase::Running;
    InternalStarted();
    Logger::Log(fmt::format("Audio Capture - warmed up in {0}s; capturing audio...", static_cast<float>(now - warmUpStart_)),
                kAudio);
}

void AudioCaptureBase::StepRunning() {
    const int position = input_->GetPosition();
    int span = position - lastSliceEnd_;
    if (position < lastSliceEnd_) span += AudioInput::ClipSamples;
    if (span < SliceSamples) return;
    const int end = (lastSliceEnd_ + SliceSamples) % AudioInput::ClipSamples;
    input_->GetBuffer(slice_, end - SliceSamples);
    peak_ = TwoSampleMax(slice_);
    // Stored before the hook runs, because a hook that ends and restarts the capture gets a new
    // value from StartCapturing.
    lastSliceEnd_ = end;
    InternalCaptured(peak_);
    // A hook that ended the capture itself has raised onEnded already.
    if (phase_ != Phase::Running) return;
    if (!ShouldContinue()) End();
}

// Clears the request as it answers, so the next capture does not inherit it. An override must call
// this one for Abort to work.
bool AudioCaptureBase::ShouldContinue() {
    if (!abort_) return true;
    abort_ = false;
    return false;
}

void AudioCaptureBase::End() {
    InternalEnd();
    if (phase_ == Phase::WarmUp && !warmUpComplete_) {
        // Nothing else would resume this warm-up: drop it, so the next Begin starts it afresh.
        ReleaseInput();
        ratesLeft_.clear();
        warmUpStarted_ = false;
        autoStart_ = false;
    }
    // Set before onEnded, so that a listener may call Begin at once; Begin ignores calls while the
    // phase is Running.
    phase_ = Phase::None;
    onEnded.Invoke();
}

void AudioCaptureBase::MicrophoneProblem(const std::string& message) {
    Logger::Log(message, "microphone", Audience::User);
    Shared().missingMicrophone = true;
    onError.Invoke(message);
    End();
}

void AudioCaptureBase::ReleaseInput() {
    if (!input_) return;
    AudioInputManager::Release(input_);
    // The null makes a second call harmless, as when OnDestroy follows an End that already
    // released the input.
    input_ = nullptr;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::AudioCaptureBase) {
    using T = ZestLib::AudioCaptureBase;
    type.Base<engine::Behaviour>()
        .Field("deviceName", &T::deviceName)
        .Field("micStartTimeout", &T::micStartTimeout)
        .Field("meterFloor", &T::meterFloor)
        .Field("meterCeiling", &T::meterCeiling)
        .Field("onError", &T::onError)
        .Field("onBegin", &T::onBegin)
        .Field("onEnded", &T::onEnded)
        .Property("IsRunning", &T::IsRunning)
        .Property("Paused", &T::Paused, &T::SetPaused)
        .Property("MeterLevel", &T::MeterLevel)
        .Property("RunTime", &T::RunTime)
        .Property("CurrentEnergy", &T::CurrentEnergy)
        .Method("Begin", &T::Begin)
        .Method("Abort", &T::Abort)
        .Method("GetMeterLevel", &T::GetMeterLevel);
}
