/*
 * Connects the logger to the engine's console. A load-time initializer subscribes one handler per
 * record kind; each handler formats its record through Line and picks the console call.
 */
#include "foundation/logging/DebugLogging.h"

#include "foundation/config/RuntimeInitializers.h"
#include "foundation/logging/Logger.h"

#include "engine/core/Debug.h"

namespace ZestLib {

std::string DebugLogging::Line(const std::optional<Caller>& caller, const std::string& message) {
    std::string line;
    line.reserve(message.size() + 32);
    if (caller) line += caller->className;
    line += '.';
    if (caller) line += caller->methodName;
    line += ": ";
    line += message;
    return line;
}

// Every call adds another pair of handlers and drops their tokens, so a second call would print
// each record twice.
void DebugLogging::Initialize() {
    Logger::onError.Add(&DebugLogging::LogError);
    Logger::onMessage.Add(&DebugLogging::Log);
}

void DebugLogging::Log(const LogMessage& record) {
    engine::Debug::Log(Line(record.caller, record.message));
}

void DebugLogging::LogError(const ZestLib::LogError& record) {
    const std::string line = Line(record.caller, record.message);
    switch (record.severity) {
    case Severity::Warning: engine::Debug::LogWarning(line); break;
    case Severity::Informational: engine::Debug::Log(line); break;
    // Recoverable and Irrecoverable both land here.
    default: engine::Debug::LogError(line); break;
    }
}

namespace {
const RuntimeInitializer kDebugLoggingInit{InitializePhase::AfterSceneLoad, "DebugLogging.Initialize", &DebugLogging::Initialize};
} // namespace

} // namespace ZestLib
