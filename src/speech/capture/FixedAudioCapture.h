// FixedAudioCapture: records for a set number of seconds and raises the joined, optionally normalised samples.
#pragma once

#include "speech/capture/AudioCaptureBase.h"

#include <optional>
#include <vector>

namespace ZestLib {

class FixedAudioCapture : public AudioCaptureBase {
public:
    /// The recorded 16 kHz samples, slice by slice (1024 samples a slice, so whole slices only).
    SpeechSuccessEvent onSuccess;
    /// Raised by scenes; a microphone problem raises onFailure as well.
    engine::SceneEvent<> onTimeout;
    /// Raised on any microphone problem and on onTimeout.
    engine::SceneEvent<> onFailure;
    /// Seconds of audio wanted; the capture stops after the first slice that reaches it.
    float secondsToRecord = 0;
    /// Scales the recording so its largest absolute value is 1 (silence stays 0).
    bool normalizeOutput = true;

    /// While collecting: raises onSuccess with what was collected so far. It does not end the capture.
    void StopRecording();

protected:
    void Start() override;
    void InternalStarted() override;
    void InternalCaptured(float peak) override;
    bool ShouldContinue() override;
    void InternalEnd() override;

private:
    /// Present only while a capture collects.
    std::optional<std::vector<std::vector<float>>> slices_;
};

} // namespace ZestLib
