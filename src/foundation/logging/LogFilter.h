// LogFilter: the stored filter "LogFilterConfiguration" that the logger's filter slots ask.
#pragma once

#include "foundation/logging/LogRecords.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace ZestLib {

enum class LoggerFilterMode : std::int32_t {
    OptOut = 0, // a record passes unless a listed name matches
    OptIn = 1,  // a record passes only if a listed name matches
};

/// Stored as JSON (numbers for the modes). A field missing from stored text takes its zero value; an
/// absent or null list is an empty one.
struct LogFilterConfiguration {
    std::int32_t minimumSeverity = 0;
    LoggerFilterMode mode = LoggerFilterMode::OptOut;
    LoggerFilterMode errorMode = LoggerFilterMode::OptOut;
    /// Categories, method names and class names, compared without regard to case.
    std::vector<std::string> filter;

    /// Severity 20, messages OptIn, errors OptOut, ["AudioCaptureBase"].
    static const LogFilterConfiguration& Default();
};

void to_json(nlohmann::json& j, const LogFilterConfiguration& c);
void from_json(const nlohmann::json& j, LogFilterConfiguration& c);

class LogFilter {
public:
    /// Load-time: reads the stored configuration (the default when none is stored or it cannot be
    /// read) and puts Filter and FilterErrors into the logger's slots, replacing what was there.
    static void Initialize();

    static bool Filter(const LogMessage& record);
    static bool FilterErrors(const LogError& record);

    static const LogFilterConfiguration& Config() { return config_; }
    /// Replaces the configuration in force; the name set is rebuilt on next use.
    static void SetConfig(LogFilterConfiguration config);

    /// The case-folded names of the configuration's list, built once per configuration.
    static const std::unordered_set<std::string>& GetCache();
    static void ClearCache() { cache_.reset(); }

private:
    static bool Contains(const std::unordered_set<std::string>& names, const std::string& name);

    static inline LogFilterConfiguration config_ = LogFilterConfiguration::Default();
    static inline std::unique_ptr<std::unordered_set<std::string>> cache_;
};

} // namespace ZestLib
