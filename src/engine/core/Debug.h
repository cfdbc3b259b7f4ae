// Console log: plain, warning, error and exception lines, to stderr and to handlers.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

/// Verbose lines (libraries' own chatter) reach the handlers but are never echoed to stderr.
enum class LogType { Log, Warning, Error, Exception, Verbose };

struct LogEntry {
    LogType type = LogType::Log;
    std::string message;
    /// Full path of the context object ("~/a/b"), empty when none was given.
    std::string context;
};

/// Safe to call from any thread; handlers run under the log's lock, one line at a time.
/// A line written from inside a handler goes to stderr only.
class Debug {
public:
    using Handler = std::function<void(const LogEntry&)>;

    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(const std::exception& e, const Object* context = nullptr);
    static void LogException(std::string_view what, const Object* context = nullptr);
    static void LogVerbose(std::string_view message);
    static void Write(LogType type, std::string_view message, const Object* context);

    /// Returns a token for RemoveHandler.
    static int AddHandler(Handler handler);
    static void RemoveHandler(int token);
    /// Whether lines other than verbose ones are echoed to stderr (on by default).
    static void SetEcho(bool echo);
    static bool Echo();
};

/// Trace lines of the headless run: what happened, one line each, to stdout when enabled.
class Trace {
public:
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void Line(std::string_view text);
};

} // namespace engine
