/*
 * Decides which log records reach the handlers. Start-up loads the stored configuration and then
 * installs the two filter functions in the logger. Each filter looks the record's names up in a
 * case-folded set, built lazily from the configuration and dropped when that changes, and lets the
 * mode decide what a match means.
 */
#include "foundation/logging/LogFilter.h"

#include "foundation/config/Configurator.h"
#include "foundation/config/RuntimeInitializers.h"
#include "foundation/helpers/Unicode.h"
#include "foundation/logging/Logger.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

const LogFilterConfiguration& LogFilterConfiguration::Default() {
    static const LogFilterConfiguration config{20, LoggerFilterMode::OptIn, LoggerFilterMode::OptOut, {"AudioCaptureBase"}};
    return config;
}

void to_json(nlohmann::json& j, const LogFilterConfiguration& c) {
    j = nlohmann::json{{"minimumSeverity", c.minimumSeverity},
                       {"mode", static_cast<std::int32_t>(c.mode)},
                       {"errorMode", static_cast<std::int32_t>(c.errorMode)},
                       {"filter", c.filter}};
}

void from_json(const nlohmann::json& j, LogFilterConfiguration& c) {
    // Resetting first keeps values already in c from surviving where the JSON lacks a field.
    c = LogFilterConfiguration{};
    auto field = [&](const char* name) -> const nlohmann::json* {
        auto it = j.find(name);
        // A null counts as missing; a value of the wrong type makes get throw, which leaves c
        // partly filled.
        return it == j.end() || it->is_null() ? nullptr : &*it;
    };
    if (auto* v = field("minimumSeverity")) c.minimumSeverity = v->get<std::int32_t>();
    if (auto* v = field("mode")) c.mode = static_cast<LoggerFilterMode>(v->get<std::int32_t>());
    if (auto* v = field("errorMode")) c.errorMode = static_cast<LoggerFilterMode>(v->get<std::int32_t>());
    if (auto* v = field("filter")) c.filter = v->get<std::vector<std::string>>();
}

void LogFilter::Initialize() {
    LogFilterConfiguration config;
    try {
        config = Configurator::Load<LogFilterConfiguration>(LogFilterConfiguration::Default(), ConfigScope::Device);
    } catch (const std::exception&) {
        // Already logged by the configurator; one damaged stored setting must not break start-up.
        config = LogFilterConfiguration::Default();
    }
    // The configuration is in place before the slots are filled, so the filters installed here
    // start out with the loaded settings.
    SetConfig(std::move(config));
    Logger::logFilter = &LogFilter::Filter;
    Logger::errorFilter = &LogFilter::FilterErrors;
}

void LogFilter::SetConfig(LogFilterConfiguration config) {
    config_ = std::move(config);
    // Without this reset the filters would go on matching the previous list.
    cache_.reset();
}

const std::unordered_set<std::string>& LogFilter::GetCache() {
    if (!cache_) {
        cache_ = std::make_unique<std::unordered_set<std::string>>();
        // Names are folded here and again in Contains; both sides must use the same folding or
        // lookups miss.
        for (auto& name : config_.filter) cache_->insert(Internal::CaseFold(name));
    }
    return *cache_;
}

bool LogFilter::Contains(const std::unordered_set<std::string>& names, const std::string& name) {
    // An empty name never matches, so the empty class name of a free function is not looked up.
    return !name.empty() && !names.empty() && names.contains(Internal::CaseFold(name));
}

bool LogFilter::Filter(const LogMessage& record) {
    const auto& names = GetCache();
    bool listed = record.category && Contains(names, *record.category);
    if (!listed && record.caller)
        listed = Contains(names, record.caller->methodName) || Contains(names, record.caller->className);
    // With an empty list nothing is listed: OptIn then blocks every message and OptOut passes
    // every one.
    return config_.mode == LoggerFilterMode::OptIn ? listed : !listed;
}

bool LogFilter::FilterErrors(const LogError& record) {
    // Severity is tested before names, so a listed name cannot rescue a weak record. With a
    // minimum of 20, Informational (10) is dropped and Warning (20) goes on to the name test.
    if (static_cast<std::int32_t>(record.severity) < config_.minimumSeverity) return false;
    const auto& names = GetCache();
    // Error records carry no category, so only the method and class names can match.
    const bool listed = record.caller && (Contains(names, record.caller->methodName) || Contains(names, record.caller->className));
    return config_.errorMode == LoggerFilterMode::OptIn ? listed : !listed;
}

namespace {
const RuntimeInitializer kLogFilterInit{InitializePhase::AfterSceneLoad, "LogFilter.Initialize", &LogFilter::Initialize};
} // namespace

} // namespace ZestLib

ZS_REFLECT(ZestLib::LoggerFilterMode) {
    type.Enum("OptOut", ZestLib::LoggerFilterMode::OptOut).Enum("OptIn", ZestLib::LoggerFilterMode::OptIn);
}
