// SpeechCalibration: applies the device's calibration to a capture and records each attempt's outcome.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <vector>

namespace ZestLib {

class FreeSpeechRecognizer;
class SpeechCapture;
struct SpeechDetectionStats;

/// When enabled, sets the capture's spread and meter range from the calibration and listens: a
/// recogniser success records the capture's stats as a success, a recogniser error or a capture
/// failure as they are, marked failed.
class SpeechCalibration : public engine::Behaviour {
public:
    engine::Ref<SpeechCapture> capture;
    engine::Ref<FreeSpeechRecognizer> freeSpeechRecognizer;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Record(SpeechDetectionStats stats);
    SpeechDetectionStats CaptureStats() const;

    /// The pair subscribed to, and the connections to drop.
    engine::Ref<SpeechCapture> subscribedCapture_;
    engine::Ref<FreeSpeechRecognizer> subscribedRecognizer_;
    std::vector<engine::Connection> captureConnections_;
    std::vector<engine::Connection> recognizerConnections_;
};

} // namespace ZestLib
