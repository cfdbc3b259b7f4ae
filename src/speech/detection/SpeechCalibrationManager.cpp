/*
 * Turns recorded speech attempts into detector settings and keeps them in a JSON file. LogSession
 * loads the data if needed, adds the attempt, trims the history and saves. CalibrationOf derives
 * spread, floor and ceiling from the two histograms. The methods share one process-wide optional,
 * in which empty means not loaded, as distinct from loaded but without entries.
 */
#include "speech/detection/SpeechCalibrationManager.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <algorithm>
#include <array>
#include <optional>

namespace ZestLib {

namespace {

std::optional<SpeechDetectionData>& Loaded() {
    static std::optional<SpeechDetectionData> data;
    return data;
}

constexpr long long kMaxStoredTotal = 1000000000;

std::optional<std::vector<int>> Counts(const engine::Json& file, const char* key) {
    const auto member = file.find(key);
    if (member == file.end() || !member->is_array()) return std::nullopt;
    std::vector<int> counts;
    counts.reserve(member->size());
    long long total = 0;
    for (const auto& v : *member) {
        if (!v.is_number_integer() || v.get<long long>() < 0) return std::nullopt;
        total += v.get<long long>();
        // The histogram's total is an int; no device stores anything near it.
        if (total > kMaxStoredTotal) return std::nullopt;
        // No count exceeds the running total, which has just passed the limit, so the value fits
        // an int.
        counts.push_back(v.get<int>());
    }
    return counts;
}

/// Two-means of a histogram that holds entries; nullopt for no data.
std::optional<std::array<float, 2>> Means(AmplitudeHistogram histogram) {
    // With one bin GetValue would divide by zero, and without entries the means would be
    // meaningless. The histogram is a copy because KMeans writes to its groups.
    if (histogram.Resolution() < 2 || histogram.Total() <= 0) return std::nullopt;
    std::array<float, 2> means{};
    histogram.KMeans(means);
    return means;
}

void AddPair(AmplitudeHistogram& histogram, float a, float b) {
    // The negated test also turns away NaN, along with negative and equal values. A rejected pair
    // adds neither value.
    if (!(0 <= a && a < b)) return;
    histogram.AddData(a);
    histogram.AddData(b);
    // Starting from empty, the 21st pair brings the total to 42, the first above 40, and triggers
    // the scaling.
    if (histogram.Total() > SpeechCalibrationManager::MaxHistogramHistorySize)
        histogram.Scale(SpeechCalibrationManager::ThinHistogramAmount);
}

} // namespace

SpeechDetectionCalibration SpeechCalibrationManager::CalibrationOf(const SpeechDetectionData& data) {
    SpeechDetectionCalibration c{DefaultSpread, DefaultFloor, DefaultCeiling};
    if (const auto m = Means(data.minMaxHistogram)) {
        // The floor is capped but the ceiling uses the uncapped means: 0.6 and 0.8 give floor 0.5
        // and ceiling 0.8.
        c.floor = std::clamp((*m)[0], 0.0f, MaximumFloor);
        c.ceiling = std::max((*m)[0], (*m)[1]);
    }
    // Means of 0.2 and 0.5 give 0.3 x 0.66 = 0.198. A gap of 0.6 would give 0.396 and is cut to
    // 0.3, and no gap at all gives 0.05.
    if (const auto l = Means(data.lowHighHistogram))
        c.minimumSpread = std::min(MaxSpread, std::max(MinSpread, ((*l)[1] - (*l)[0]) * MinimumSpreadRatio));
    return c;
}

std::filesystem::path SpeechCalibrationManager::SettingsPath() {
    return engine::Folders::PersistentData() / SpeechDetectionManagerPath / SettingsFileName;
}

std::optional<SpeechDetectionData> SpeechCalibrationManager::Read(std::string_view text, std::string_view source,
                                                                 std::string& error) {
    error.clear();
    const auto file = engine::ParseOutsideJson(text, source, &error);
    if (!error.empty()) return std::nullopt;
    // Set in advance as the reason for every early return below, and cleared once all the checks
    // have passed.
    error = "not an object of two count arrays and a history of booleans";
    if (!file.is_object()) return std::nullopt;
    auto minMax = Counts(file, "minMaxHistogram");
    auto lowHigh = Counts(file, "lowHighHistogram");
    const auto h = file.find("successHistory");
    if (!minMax || !lowHigh || h == file.end() || !h->is_array()) return std::nullopt;
    std::vector<bool> history;
    for (const auto& v : *h) {
        if (!v.is_boolean()) return std::nullopt;
        history.push_back(v.get<bool>());
    }
    error.clear();
    return SpeechDetectionData{AmplitudeHistogram(std::move(*minMax)), AmplitudeHistogram(std::move(*lowHigh)),
                               std::move(history)};
}

// A missing file counts as empty data and succeeds. After a failed read the optional stays empty,
// so LogSession never saves over the unreadable file, and the next call tries it again.
bool SpeechCalibrationManager::EnsureLoaded() {
    auto& data = Loaded();
    if (data) return true;
    const auto path = SettingsPath();
    if (!engine::Files::Exists(path)) {
        data.emplace();
        return true;
    }
    const auto text = engine::Files::ReadText(path);
    // This reason stands only when no text was obtained; Read replaces it otherwise.
    std::string error = "it cannot be read";
    auto read = text ? Read(*text, path.string(), error) : std::nullopt;
    if (!read) {
        engine::Debug::LogError("The speech calibration file " + path.string() + " is unreadable: " + error);
        return false;
    }
    data = std::move(read);
    return true;
}

// The data must already be loaded, since the optional is dereferenced unchecked. If the folder
// cannot be made, the change stays in memory only.
void SpeechCalibrationManager::Save() {
    const auto& data = *Loaded();
    engine::Json file = engine::Json::object();
    file["minMaxHistogram"] = data.minMaxHistogram.data();
    file["lowHighHistogram"] = data.lowHighHistogram.data();
    file["successHistory"] = data.successHistory;
    const auto path = SettingsPath();
    if (!engine::Files::MakeFolder(path.parent_path())) return;
    engine::Files::WriteText(path, file.dump(2));
}

// Does not trigger a load: until something else has loaded the data, it returns the defaults even
// when a file exists.
SpeechDetectionCalibration SpeechCalibrationManager::Calibration() {
    const auto& data = Loaded();
    return data ? CalibrationOf(*data) : SpeechDetectionCalibration{DefaultSpread, DefaultFloor, DefaultCeiling};
}

void SpeechCalibrationManager::LogSession(const SpeechDetectionStats& stats) {
    if (!EnsureLoaded()) return;
    auto& data = *Loaded();
    // Failed attempts count in the history but leave the histograms alone, so the calibration
    // follows successful speech only.
    if (stats.succeess) {
        AddPair(data.lowHighHistogram, stats.low, stats.high);
        AddPair(data.minMaxHistogram, stats.min, stats.max);
    }
    data.successHistory.push_back(stats.succeess);
    // The latest outcomes are the ones that describe the device now.
    if (data.successHistory.size() > SuccessHistoryMaxSize)
        data.successHistory.erase(data.successHistory.begin(),
                                  data.successHistory.end() - static_cast<std::ptrdiff_t>(SuccessHistoryMaxSize));
    Save();
}

const SpeechDetectionData* SpeechCalibrationManager::Data() {
    return EnsureLoaded() ? &*Loaded() : nullptr;
}

bool SpeechCalibrationManager::NoIncidence() {
    const auto* data = Data();
    // Unreadable data count as no incidence here, and as no high failure rate below.
    return !data || data->successHistory.empty();
}

bool SpeechCalibrationManager::HighFailureIncidence() {
    const auto* data = Data();
    if (!data) return false;
    // Counts failures rather than a ratio, so at least 15 failed attempts must be in the history.
    return std::count(data->successHistory.begin(), data->successHistory.end(), false) > HighFailureThreshold;
}

void SpeechCalibrationManager::ResetData() {
    // Leaves the optional filled, so EnsureLoaded will not read the old file back in; Unload
    // empties it and makes the next use read the file.
    Loaded().emplace();
}

void SpeechCalibrationManager::Unload() {
    Loaded().reset();
}

} // namespace ZestLib
