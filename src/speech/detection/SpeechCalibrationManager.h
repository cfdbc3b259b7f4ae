// SpeechCalibrationManager: the device's history of speech attempts in "Settings.json" and the calibration derived from it.
#pragma once

#include "speech/detection/AmplitudeHistogram.h"
#include "speech/detection/SpeechCapture.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

struct SpeechDetectionCalibration {
    float minimumSpread = 0.13f;
    float floor = 0;
    float ceiling = 1;
};

struct SpeechDetectionData {
    AmplitudeHistogram minMaxHistogram{255};
    AmplitudeHistogram lowHighHistogram{255};
    /// Oldest first.
    std::vector<bool> successHistory;
};

/// Process-wide; the data load once per run (on the first recorded attempt or incidence query) and
/// the file is rewritten, atomically, after every recorded attempt. A file that cannot be read, does
/// not parse or holds arrays other than non-negative integers and booleans is logged and leaves the
/// data unloaded: the calibration gives the defaults and no attempt is recorded.
class SpeechCalibrationManager {
public:
    static constexpr std::string_view SpeechDetectionManagerPath = "SpeechCalibrationManager";
    static constexpr std::string_view SettingsFileName = "Settings.json";
    static constexpr int HistogramResolution = 255;
    static constexpr int MaxHistogramHistorySize = 40;
    static constexpr float ThinHistogramAmount = 0.75f;
    static constexpr std::size_t SuccessHistoryMaxSize = 20;
    static constexpr int HighFailureThreshold = 14;
    static constexpr float MinimumSpreadRatio = 0.66f;
    static constexpr float MinSpread = 0.05f;
    static constexpr float MaxSpread = 0.3f;
    static constexpr float DefaultSpread = 0.13f;
    static constexpr float MaximumFloor = 0.5f;
    static constexpr float DefaultFloor = 0;
    static constexpr float DefaultCeiling = 1;

    /// From the data loaded so far; the defaults without data (a histogram with no entries is no data).
    static SpeechDetectionCalibration Calibration();
    /// Records one attempt's outcome and saves the file.
    static void LogSession(const SpeechDetectionStats& stats);
    /// The loaded data (loading them first); null when the file is unreadable.
    static const SpeechDetectionData* Data();
    static bool NoIncidence();
    static bool HighFailureIncidence();
    /// Fresh empty data in place of the loaded ones; the file changes at the next save.
    static void ResetData();
    /// Forgets the loaded data, as a new run of the app (tests).
    static void Unload();

    static std::filesystem::path SettingsPath();
    /// The data of a file's text; nullopt, with the reason in error, for text that is not of the form.
    static std::optional<SpeechDetectionData> Read(std::string_view text, std::string_view source, std::string& error);
    /// The calibration of these data.
    static SpeechDetectionCalibration CalibrationOf(const SpeechDetectionData& data);

private:
    static bool EnsureLoaded();
    static void Save();
};

} // namespace ZestLib
