// The process-wide state tests change, taken whole and put back, so no test leaks into the next one.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

/// Settings, the data, cache, config and content folders (the preference store, and with it the region
/// flag, the configuration store and stored sessions, follow the data folder), the generated resources folder, the service facade's
/// configuration and offline mark, the course manager's codes, courses and session-kind source, the log
/// filter and the logging hub's filters, the log echo, the 2D physics settings, the sorting layers, the
/// screen, the microphone captures' shared flags and the file fault hook, WireTime's test clock and the pause overlay's teacher-menu hook. Handlers of the logging hub and
/// the file fault hook are not copied: Restore empties them, as no test starts with any.
class ProcessState {
public:
    static ProcessState Capture();
    /// Puts everything back; the 2D physics settings go back to their defaults.
    void Restore() const;

    /// The names of the pieces that differ from the other state (empty when none do), for checks.
    std::vector<std::string> Differences(const ProcessState& other) const;

private:
    struct Pieces;
    std::shared_ptr<const Pieces> pieces_;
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
