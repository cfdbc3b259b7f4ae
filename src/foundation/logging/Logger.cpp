/*
 * Builds log records and passes them through the filter slot of their kind to that kind's
 * handlers. Every entry point hands its source location down unchanged, so the record names the
 * function that called the logger.
 */
#include "foundation/logging/Logger.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace ZestLib {

// Goes straight to the engine's console; reporting through Logger::LogError could call the failing
// handler again, without end.
void detail::ReportLogHandlerFailure(std::string_view what) {
    engine::Debug::LogError("A log handler failed: " + std::string(what));
}

LogMessage Logger::MakeMessage(std::string_view message, std::optional<std::string_view> category, Audience audience,
                               const SourceLocation& where) {
    LogMessage record;
    record.message = std::string(message);
    record.caller = Caller::From(where);
    if (category) record.category = std::string(*category);
    record.audience = audience;
    return record;
}

ZestLib::LogError Logger::MakeError(std::string_view message, Severity severity, Audience audience, const SourceLocation& where) {
    return ZestLib::LogError{std::string(message), severity, audience, Caller::From(where)};
}

void Logger::Log(std::string_view message, std::optional<std::string_view> category, Audience audience, SourceLocation where) {
    const LogMessage record = MakeMessage(message, category, audience, where);
    // The record is built before this test because filters read its caller and category.
    if (logFilter && !logFilter(record)) return;
    onMessage.Raise(record);
}

void Logger::LogError(std::string_view message, Severity severity, Audience audience, SourceLocation where) {
    const ZestLib::LogError record = MakeError(message, severity, audience, where);
    if (errorFilter && !errorFilter(record)) return;
    onError.Raise(record);
}

void Logger::LogError(const std::exception& error, Severity severity, Audience audience, SourceLocation where) {
    // Passing where on matters: the default argument would name this overload as the caller.
    LogError(std::string_view(error.what()), severity, audience, where);
}

void Logger::Catch(const std::function<void()>& callback, Severity severity, Audience audience, SourceLocation where) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        LogError(e, severity, audience, where);
    } catch (...) {
        // A thrown value not derived from std::exception has no message to read, so a fixed text
        // stands in.
        LogError(std::string_view("unknown exception"), severity, audience, where);
    }
}

} // namespace ZestLib
