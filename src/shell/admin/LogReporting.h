// LogReporting: the console captured from every thread, the log viewer's filters, and bug reports filed
// as tasks of the task tracker.
#pragma once

#include "shell/admin/ClickUpTask.h"
#include "shell/admin/Log.h"

#include "foundation/managers/ManagerBehaviour.h"

#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace ZestLib {

/// The tracker is configured in the settings: "tracker"/"apiBase" (address before "/api/v2/…"),
/// "tracker"/"listId" and "tracker"/"token" (sent bare in "Authorization", never logged). A new manager
/// (after a scene change) starts with an empty capture.
class LogReporting : public ManagerBehaviour<LogReporting> {
public:
    static constexpr std::size_t MAX_LOG_COUNT = 5000;
    static constexpr const char* NotSpecified = "not specified";
    static constexpr const char* NotLoggedIn = "Not logged in.";

    /// Type and text filters of the log viewer; an empty filterString lets every line through.
    bool DisplayErrors = true;
    bool DisplayWarnings = true;
    bool DisplayNormal = true;
    std::string filterString;
    void SetDisplayErrors(bool on) { DisplayErrors = on; }
    void SetDisplayWarnings(bool on) { DisplayWarnings = on; }
    void SetDisplayNormal(bool on) { DisplayNormal = on; }
    void SetFilterString(const std::string& text) { filterString = text; }

    void Awake() override;
    void OnDestroy() override;

    /// Appends one entry (any thread); past MAX_LOG_COUNT the oldest goes.
    void CaptureLogThreaded(std::string message, std::string stackTrace, LogType type);
    /// Oldest first, the entries passing both filters (the text ignoring case).
    std::vector<Log> LogsForDisplay() const;
    std::size_t Count() const;
    void ClearLogs();

    /// Keeps the texture as JPG for the next report; a null texture keeps none.
    void SaveScreenshot(const std::shared_ptr<engine::Texture2D>& texture);
    void ClearScreenshot() { screenshot_.reset(); }
    const std::optional<std::vector<std::uint8_t>>& Screenshot() const { return screenshot_; }

    /// Composes the report and files it (create the task, then "screenshot.jpg" when one is kept, then
    /// "logs.txt"). A failure while composing or creating the task is logged and nothing more is sent.
    void ReportDefect(const std::string& bugName, const std::string& nameOfTester,
                      const std::string& reproductionSteps, bool isUserStuck, const std::string& likelihood);

    /// The task's body as ReportDefect sends it.
    static NewClickUpTask ComposeReport(const std::string& bugName, const std::string& nameOfTester,
                                        const std::string& reproductionSteps, bool isUserStuck,
                                        const std::string& likelihood);
    /// "-> " + each entry's ToString() + "\n", oldest first, in ASCII.
    std::string LogAttachmentText() const;
    /// Each code point outside ASCII becomes one "?".
    static std::string ToAscii(std::string_view text);

private:
    struct Queue {
        mutable std::mutex mutex;
        std::deque<Log> logs;
    };
    engine::Routine File(NewClickUpTask task, std::optional<std::vector<std::uint8_t>> screenshot);

    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
    int handler_ = 0;
    std::optional<std::vector<std::uint8_t>> screenshot_;
};

} // namespace ZestLib
