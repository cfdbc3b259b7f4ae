// Logger: the static logging hub with one filter slot per record kind and ordered handler lists.
#pragma once

#include "foundation/logging/LogRecords.h"
#include "foundation/logging/SourceLocation.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace ZestLib {

namespace detail {
/// Writes a failed handler to the console error log.
void ReportLogHandlerFailure(std::string_view what);
} // namespace detail

/// Handlers in subscription order. Subscribing and unsubscribing swap in a new list, so a raise walks
/// the list it started with. A handler that throws is written to the console error log and the next
/// handler still runs: logging never throws into the code that logged.
template <class Record>
class LogHandlerList {
public:
    using Handler = std::function<void(const Record&)>;

    /// Returns the token for Remove.
    std::uint64_t Add(Handler handler) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<std::vector<Entry>>(list_ ? *list_ : std::vector<Entry>{});
        next->push_back({++lastToken_, std::move(handler)});
        list_ = std::move(next);
        return lastToken_;
    }
    void Remove(std::uint64_t token) {
        std::lock_guard lock(mutex_);
        if (!list_) return;
        auto next = std::make_shared<std::vector<Entry>>(*list_);
        std::erase_if(*next, [token](const Entry& e) { return e.token == token; });
        list_ = std::move(next);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        list_.reset();
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return list_ ? list_->size() : 0;
    }
    void Raise(const Record& record) const {
        std::shared_ptr<const std::vector<Entry>> list;
        {
            std::lock_guard lock(mutex_);
            list = list_;
        }
        if (!list) return;
        for (const Entry& e : *list) {
            try {
                e.handler(record);
            } catch (const std::exception& ex) {
                detail::ReportLogHandlerFailure(ex.what());
            } catch (...) {
                detail::ReportLogHandlerFailure("unknown exception");
            }
        }
    }

private:
    struct Entry {
        std::uint64_t token;
        Handler handler;
    };
    mutable std::mutex mutex_;
    std::shared_ptr<const std::vector<Entry>> list_;
    std::uint64_t lastToken_ = 0;
};

/// Records logged before any handler is subscribed reach no one; while a filter slot is empty every
/// record of its kind passes. The caller of each record is the function that called Log, LogError or
/// Catch. A function that logs on behalf of its own caller takes a SourceLocation parameter
/// (defaulted to SourceLocation::current()) and passes it on.
class Logger {
public:
    using MessageFilter = std::function<bool(const LogMessage&)>;
    using ErrorFilter = std::function<bool(const ZestLib::LogError&)>;

    static inline MessageFilter logFilter;
    static inline ErrorFilter errorFilter;
    static inline LogHandlerList<LogMessage> onMessage;
    static inline LogHandlerList<ZestLib::LogError> onError;

    static void Log(std::string_view message, std::optional<std::string_view> category = std::nullopt,
                    Audience audience = Audience::Developer, SourceLocation where = SourceLocation::current());

    static void LogError(std::string_view message, Severity severity, Audience audience = Audience::Developer,
                         SourceLocation where = SourceLocation::current());
    /// Logs the exception's message.
    static void LogError(const std::exception& error, Severity severity, Audience audience = Audience::Developer,
                         SourceLocation where = SourceLocation::current());

    /// Runs the callback; an exception from it is logged as an error record and not passed on. An empty
    /// callback does nothing.
    static void Catch(const std::function<void()>& callback, Severity severity, Audience audience = Audience::Developer,
                      SourceLocation where = SourceLocation::current());

    /// The record as it would be logged (for handlers and tests that build their own).
    static LogMessage MakeMessage(std::string_view message, std::optional<std::string_view> category, Audience audience,
                                  const SourceLocation& where);
    static ZestLib::LogError MakeError(std::string_view message, Severity severity, Audience audience,
                                       const SourceLocation& where);
};

} // namespace ZestLib
