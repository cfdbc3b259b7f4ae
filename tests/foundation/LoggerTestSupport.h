// Test helpers for the logging hub: a clean hub per test and the records it delivered.
#pragma once

#include "foundation/logging/Logger.h"

#include <vector>

namespace logging_support {

/// Records what the hub's handlers receive once Capture() was asked for; every test starts with the hub
/// empty and leaves it so (see ProcessState).
class CleanLogger {
public:
    CleanLogger() = default;
    CleanLogger(const CleanLogger&) = delete;
    CleanLogger& operator=(const CleanLogger&) = delete;

    void Capture() {
        ZestLib::Logger::onMessage.Add([this](const ZestLib::LogMessage& m) { messages.push_back(m); });
        ZestLib::Logger::onError.Add([this](const ZestLib::LogError& e) { errors.push_back(e); });
    }

    std::vector<ZestLib::LogMessage> messages;
    std::vector<ZestLib::LogError> errors;
};

} // namespace logging_support
