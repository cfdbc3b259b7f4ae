// DebugLogging: the logger's console handler.
#pragma once

#include "foundation/logging/LogRecords.h"

#include <string>

namespace ZestLib {

/// Writes "Class.Method: message" to the engine's console (".: message" without a caller).
class DebugLogging {
public:
    /// Load-time: subscribes Log and LogError to the logger.
    static void Initialize();
    /// Always a plain console line.
    static void Log(const LogMessage& record);
    /// Warning as a console warning, Informational as a plain line, every other severity as an error.
    static void LogError(const ZestLib::LogError& record);

    static std::string Line(const std::optional<Caller>& caller, const std::string& message);
};

} // namespace ZestLib
