// SpeechCapture: a microphone capture that ends when the speech detector hears a finished utterance or gives up.
#pragma once

#include "engine/reflect/Json.h"
#include "speech/capture/AudioCaptureBase.h"
#include "speech/detection/SpeechDetector.h"

#include <optional>

namespace ZestLib {

/// The last evaluation's means and extremes, and whether the attempt was a success.
struct SpeechDetectionStats {
    float min = 0;
    float low = 0;
    float high = 0;
    float max = 0;
    bool succeess = false;

    /// Keys "min", "low", "high", "max", "succeess".
    engine::Json ToJson() const;
    bool operator==(const SpeechDetectionStats&) const = default;
};

class SpeechCapture : public AudioCaptureBase {
public:
    SpeechDetectorConfiguration detectorConfig;
    /// No speech, or not enough of it, in time; also raises onFailure.
    engine::SceneEvent<> onTimeout;
    /// Time-outs and microphone problems.
    engine::SceneEvent<> onFailure;
    engine::SceneEvent<> onSpeechStarted;
    /// The speech with its margins.
    SpeechSuccessEvent onSuccess;

    /// Kept after the capture ends, until the next evaluation.
    SpeechDetectionStats Stats;

    bool IsSpeaking() const { return lastState_ == SpeechDetectorState::Speaking; }
    bool IsActivelyCapturing() const { return detector_ && detector_->CapturedSliceCount() > 0; }
    SpeechDetectorState LastState() const { return lastState_; }

protected:
    void Start() override;
    void InternalStarted() override;
    void InternalCaptured(float peak) override;
    bool ShouldContinue() override;
    void InternalEnd() override;

private:
    std::optional<SpeechDetector> detector_;
    SpeechDetectorState lastState_ = SpeechDetectorState::WarmingUp;
    bool speechStarted_ = false;
};

} // namespace ZestLib
