// The process-wide state tests change, taken whole and put back, so no test leaks into the next one.
#pragma once

#include "engine/math/Vector.h"
#include "engine/storage/Settings.h"
#include "foundation/logging/LogFilter.h"
#include "foundation/logging/Logger.h"
#include "learning/course/CourseManager.h"
#include "learning/service/ServiceManager.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

/// Settings, the data, cache, config and content folders (the preference store, and with it the region
/// flag, the configuration store and stored sessions, follow the data folder), the service facade's
/// configuration and offline mark, the course manager's codes, courses and session-kind source, the log
/// filter and the logging hub's filters, the log echo, the 2D physics settings, the sorting layers, the
/// screen and the file fault hook. Handlers of the logging hub and the file fault hook are not copied:
/// Restore empties them, as no test starts with any.
class ProcessState {
public:
    static ProcessState Capture();
    /// Puts everything back; the 2D physics settings go back to their defaults.
    void Restore() const;

    /// The names of the pieces that differ from the other state (empty when none do), for checks.
    std::vector<std::string> Differences(const ProcessState& other) const;

private:
    engine::Settings::Snapshot settings_;
    std::filesystem::path data_, cache_, config_, content_;
    ZestLib::ServiceManager::Snapshot service_;
    ZestLib::CourseManager::Snapshot courses_;
    std::vector<std::string> courseCodes_;
    std::vector<const ZestLib::Course*> coursesSeen_;
    std::function<ZestLib::SessionKind()> sessionKind_;
    ZestLib::LogFilterConfiguration logFilter_;
    ZestLib::Logger::MessageFilter messageFilter_;
    ZestLib::Logger::ErrorFilter errorFilter_;
    std::size_t messageHandlers_ = 0, errorHandlers_ = 0;
    bool echo_ = true;
    std::vector<std::string> sortingLayers_;
    int screenWidth_ = 0, screenHeight_ = 0;
    float screenDpi_ = 0;
    bool fullScreen_ = false;
    engine::Vector2 gravity_;
    std::vector<std::string> layerNames_;
    std::vector<int> collisionMasks_;
    std::vector<std::string> tags_;
};

/// Owns the state from construction to destruction: what the scope changed goes back when it ends.
class ScopedProcessState {
public:
    ScopedProcessState() : saved_(ProcessState::Capture()) {}
    ~ScopedProcessState() { saved_.Restore(); }
    ScopedProcessState(const ScopedProcessState&) = delete;
    ScopedProcessState& operator=(const ScopedProcessState&) = delete;

private:
    ProcessState saved_;
};

} // namespace testing_support
