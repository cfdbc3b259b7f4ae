// Test helpers for the logging hub: a clean hub per test and the records it delivered.
#pragma once

#include "foundation/logging/Logger.h"

#include <vector>

namespace logging_support {

/// Empties the hub's slots and handler lists for the test and again afterwards, and records what the
/// handlers would receive when Capture() was asked for.
class CleanLogger {
public:
    CleanLogger() { Reset(); }
    ~CleanLogger() { Reset(); }
    CleanLogger(const CleanLogger&) = delete;
    CleanLogger& operator=(const CleanLogger&) = delete;

    void Capture() {
        ZestLib::Logger::onMessage.Add([this](const ZestLib::LogMessage& m) { messages.push_back(m); });
        ZestLib::Logger::onError.Add([this](const ZestLib::LogError& e) { errors.push_back(e); });
    }

    std::vector<ZestLib::LogMessage> messages;
    std::vector<ZestLib::LogError> errors;

private:
    static void Reset() {
        ZestLib::Logger::logFilter = nullptr;
        ZestLib::Logger::errorFilter = nullptr;
        ZestLib::Logger::onMessage.Clear();
        ZestLib::Logger::onError.Clear();
    }
};

} // namespace logging_support
