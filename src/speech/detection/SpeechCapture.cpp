/*
 * Passes captured slices to a speech detector and turns its verdict into events. InternalStarted
 * creates a fresh detector, InternalCaptured feeds it, ShouldContinue asks for the result and ends
 * the capture on success or time-out, and InternalEnd discards it. Start adds the listeners that
 * turn errors and time-outs into onFailure, so ShouldContinue raises only onTimeout.
 */
#include "speech/detection/SpeechCapture.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "speech/recognition/SpeechLogText.h"


namespace ZestLib {

engine::Json SpeechDetectionStats::ToJson() const {
    engine::Json j = engine::Json::object();
    j["min"] = min;
    j["low"] = low;
    j["high"] = high;
    j["max"] = max;
    j["succeess"] = succeess;
    return j;
}

void SpeechCapture::Start() {
    onError.AddListenerWithoutArgument(this, [this] { onFailure.Invoke(); });
    onTimeout.AddListener(this, [this] { onFailure.Invoke(); });
}

void SpeechCapture::InternalStarted() {
    detector_.emplace(detectorConfig);
    detector_->Begin();
    // Cleared for each capture so that onSpeechStarted can fire again, at most once per capture.
    speechStarted_ = false;
}

void SpeechCapture::InternalCaptured(float peak) {
    if (detector_) detector_->AddSlice(Slice(), peak);
}

bool SpeechCapture::ShouldContinue() {
    // The base class has the first say; when it declines, the detector is not asked and Stats keep
    // their previous values.
    if (!AudioCaptureBase::ShouldContinue()) return false;
    if (!detector_) return false;
    const SpeechDetectorResult result = detector_->GetResult();
    // Stored before any event below is raised, because listeners read it: SpeechCalibration
    // records Stats from within onFailure, which a time-out reaches through onTimeout.
    Stats = {result.min, result.low, result.high, result.max, result.state == SpeechDetectorState::Success};
    lastState_ = result.state;
    switch (result.state) {
    case SpeechDetectorState::Speaking:
        if (!speechStarted_) {
            speechStarted_ = true;
            engine::Debug::Log("Speech Capture - speech started", this);
            onSpeechStarted.Invoke();
        }
        return true;
    case SpeechDetectorState::Success: {
        engine::Debug::Log("Speech Capture - successful - " +
                               SpeechLogNumber(static_cast<double>(result.result.size()) / 16000.0) + "s captured",
                           this);
        onSuccess.Invoke(result.result);
        return false;
    }
    case SpeechDetectorState::TimeoutPartial:
        // Both time-outs raise the same event; only the log and LastState tell too little speech
        // from none.
        engine::Debug::Log("Speech Capture - timeout waiting for speech - not enough speech.", this);
        onTimeout.Invoke();
        return false;
    case SpeechDetectorState::TimeoutSilence:
        engine::Debug::Log("Speech Capture - timeout waiting for speech", this);
        onTimeout.Invoke();
        return false;
    // The remaining states, such as warming up, just keep the capture going.
    default:
        return true;
    }
}

// The detector is ended before it is destroyed. Resetting the state makes IsSpeaking false again,
// while Stats stay for whoever handles the recognition result.
void SpeechCapture::InternalEnd() {
    if (detector_) detector_->End();
    detector_.reset();
    lastState_ = SpeechDetectorState::WarmingUp;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::SpeechDetectorConfiguration) {
    using T = ZestLib::SpeechDetectorConfiguration;
    type.Field("unstartedTimeout", &T::unstartedTimeout)
        .Field("speechTimeout", &T::speechTimeout)
        .Field("quietTimeout", &T::quietTimeout)
        .Field("minimumDuration", &T::minimumDuration)
        .Field("amplitudeSpread", &T::amplitudeSpread)
        .Field("warmupTime", &T::warmupTime)
        .Field("speechBoundary", &T::speechBoundary);
}

ZS_REFLECT(ZestLib::SpeechDetectionStats) {
    using T = ZestLib::SpeechDetectionStats;
    type.Field("min", &T::min).Field("low", &T::low).Field("high", &T::high).Field("max", &T::max).Field("succeess", &T::succeess);
}

ZS_REFLECT(ZestLib::SpeechCapture) {
    using T = ZestLib::SpeechCapture;
    type.Base<ZestLib::AudioCaptureBase>()
        .Field("detectorConfig", &T::detectorConfig)
        .Field("onTimeout", &T::onTimeout)
        .Field("onFailure", &T::onFailure)
        .Field("onSpeechStarted", &T::onSpeechStarted)
        .Field("onSuccess", &T::onSuccess)
        .Property("IsSpeaking", &T::IsSpeaking)
        .Property("IsActivelyCapturing", &T::IsActivelyCapturing);
}
