// Log: one captured console line as the bug report and the log viewer write it out.
#pragma once

#include "engine/core/Debug.h"
#include "engine/math/Color.h"

#include <cstddef>
#include <string>

namespace ZestLib {

/// The kinds of captured line, numbered as reports count them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// Stored as it came (no formatting on the logging thread); cutting and indenting happen on writing out.
struct Log {
    /// Code points kept of a message when the entry is written out.
    static constexpr std::size_t MAX_MESSAGE_LENGTH = 500;
    /// What follows each line break of the trace when it is written out.
    static constexpr const char* TraceIndent = "\n       ";

    LogType Type = LogType::Log;
    /// As logged, uncut.
    std::string Message;
    /// The path of the line's context object; empty when the line had none.
    std::string StackTrace;

    /// The console's kinds: verbose library lines count as plain ones.
    static LogType FromEngine(engine::LogType type);

    /// Message, "\n", trace.
    std::string Details() const;
    /// Red for errors, asserts and exceptions, yellow for warnings, white for plain lines.
    engine::Color MessageColor() const;
    /// The message cut to its first 500 code points when it has 500 or more; errors, warnings and
    /// exceptions then carry the indented trace.
    std::string ToString() const;
    /// As ToString, with the indented trace always.
    std::string ToVerboseString() const;
};

} // namespace ZestLib
