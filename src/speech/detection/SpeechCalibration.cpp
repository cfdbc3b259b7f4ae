/*
 * Links a capture and a recogniser to the stored calibration. OnEnable copies the current
 * calibration into the capture and subscribes to the outcomes, each of which goes through Record
 * to SpeechCalibrationManager::LogSession. OnDisable takes the listeners off again. Both
 * references are optional, and each is handled independently of the other.
 */
#include "speech/detection/SpeechCalibration.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "speech/detection/SpeechCalibrationManager.h"
#include "speech/detection/SpeechCapture.h"
#include "speech/recognition/FreeSpeechRecognizer.h"
#include "speech/recognition/SpeechLogText.h"


namespace ZestLib {

namespace {

std::string Number(float v) {
    return SpeechLogNumber(static_cast<double>(v));
}

} // namespace

void SpeechCalibration::OnEnable() {
    if (auto* c = capture.Get()) {
        const auto calibration = SpeechCalibrationManager::Calibration();
        engine::Debug::Log("SpeechCalibration - Applying: minimum spread: " + Number(calibration.minimumSpread) +
                               ", floor: " + Number(calibration.floor) + ", ceiling: " + Number(calibration.ceiling),
                           this);
        c->detectorConfig.amplitudeSpread = calibration.minimumSpread;
        c->meterFloor = calibration.floor;
        c->meterCeiling = calibration.ceiling;
        // Remembers the object actually subscribed to, so OnDisable detaches from it even if the
        // public field has been pointed elsewhere since.
        subscribedCapture_ = capture;
        captureConnections_.push_back(c->onFailure.AddListener(this, [this] { Record(CaptureStats()); }));
    }
    if (auto* r = freeSpeechRecognizer.Get()) {
        subscribedRecognizer_ = freeSpeechRecognizer;
        // This connection must be stored first and the onError one second, because OnDisable
        // removes them by index 0 and 1.
        recognizerConnections_.push_back(r->onSuccess.AddListener(this, [this](const std::vector<std::string>&) {
            auto stats = CaptureStats();
            stats.succeess = true;
            Record(stats);
        }));
        recognizerConnections_.push_back(r->onError.AddListener(this, [this] {
            auto stats = CaptureStats();
            // The capture marks its stats as a success once it has heard an utterance; a
            // recogniser error overrides that, so the attempt counts as failed.
            stats.succeess = false;
            Record(stats);
        }));
    }
}

void SpeechCalibration::OnDisable() {
    if (auto* c = subscribedCapture_.Get())
        for (auto connection : captureConnections_) c->onFailure.RemoveListener(connection);
    if (auto* r = subscribedRecognizer_.Get()) {
        r->onSuccess.RemoveListener(recognizerConnections_.at(0));
        r->onError.RemoveListener(recognizerConnections_.at(1));
    }
    captureConnections_.clear();
    recognizerConnections_.clear();
    subscribedCapture_.Reset();
    subscribedRecognizer_.Reset();
}

// SpeechCapture keeps Stats after the capture ends, so a recogniser result that arrives later can
// still be paired with them. Without a capture the stats are all zero.
SpeechDetectionStats SpeechCalibration::CaptureStats() const {
    const auto* c = subscribedCapture_.Get();
    return c ? c->Stats : SpeechDetectionStats{};
}

void SpeechCalibration::Record(SpeechDetectionStats stats) {
    engine::Debug::Log("Logging speech detection stats: " + stats.ToJson().dump(2), this);
    SpeechCalibrationManager::LogSession(stats);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::SpeechCalibration) {
    using T = ZestLib::SpeechCalibration;
    type.Base<engine::Behaviour>().Field("capture", &T::capture).Field("freeSpeechRecognizer", &T::freeSpeechRecognizer);
}
