/*
 * Gathers log lines into a bounded queue and sends bug reports to a task tracker. Awake registers
 * a handler that appends each entry under the queue's mutex, and the viewer, Count and
 * LogAttachmentText read under the same mutex. ReportDefect composes the text at once and then
 * starts the File routine, which creates the task, reads its id from the reply and uses that id to
 * attach the kept screenshot and the log text. OnDestroy removes the handler.
 */
#include "shell/admin/LogReporting.h"

#include "shell/admin/AdminScreenshot.h"
#include "shell/ShellSettings.h"
#include "shell/startup/BuildInfo.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/progress/ApplicationContextManager.h"
#include "learning/service/ServiceUtility.h"
#include "learning/session/AccountSessionManager.h"
#include "learning/session/StudentSessionManager.h"
#include "learning/wire/WireTime.h"

#include "foundation/helpers/Unicode.h"
#include "foundation/region/RegionManager.h"

#include "engine/core/Debug.h"
#include "engine/image/Texture2D.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Files.h"
#include "engine/web/WebRequest.h"

#include <exception>

namespace ZestLib {
namespace {

constexpr const char* kCourseCode = "K9-MWP";

std::string JoinContext(const std::vector<std::string>& stack) {
    std::string out;
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (i) out += " > ";
        out += stack[i];
    }
    return out;
}

/// One line per property ("name: value"), as the indented JSON object reads once its braces, quotes,
/// commas and double spaces are gone.
std::string DeviceDescription() {
    engine::Json info = engine::Json::object();
    for (const auto& [name, value] : engine::Platform::SystemInfo()) info[name] = value;
    // For one property a with value b, dump(2) gives a brace, a line break, two spaces and the
    // quoted pair. The steps below reduce that to a line break, "a: b" and another line break.
    // Braces, quotes and commas inside the values go as well.
    std::string text = info.dump(2);
    std::string out;
    for (char c : text)
        if (c != '{' && c != '}' && c != '"' && c != ',') out += c;
    // Searches again from the start after each removal, so longer runs of spaces shrink too: four
    // spaces leave none, three leave one.
    for (std::size_t at; (at = out.find("  ")) != std::string::npos;) out.erase(at, 2);
    // Drops the line break that followed the opening brace. With no properties the text is already
    // empty, and substr(1) on it would throw.
    return out.empty() ? out : out.substr(1);
}

// Only builds the upload; the caller sends and awaits it. The file name goes in twice, as a form
// field and as the name of the file part.
engine::WebRequest Attachment(const std::string& url, const std::string& token, const std::string& fileName,
                              std::string data, const std::string& contentType) {
    engine::WebForm form;
    form.AddField("filename", fileName);
    form.AddFile("attachment", std::move(data), fileName, contentType);
    engine::WebRequest request = engine::WebRequest::Post(url, std::move(form));
    request.SetHeader("Authorization", token);
    request.SetTimeout(Internal::ServiceUtility::DefaultTimeout);
    return request;
}

} // namespace

void LogReporting::Awake() {
    queue_ = std::make_shared<Queue>();
    // The handler holds a weak pointer, so it does not keep the queue alive by itself. Once the
    // manager has let go, lock() gives null and the entry is dropped; during a call, q keeps the
    // queue and its mutex alive.
    std::weak_ptr<Queue> queue = queue_;
    // The queue is shared with the handler, which may still be running on another thread while this
    // manager goes.
    handler_ = engine::Debug::AddHandler([queue](const engine::LogEntry& entry) {
        if (auto q = queue.lock()) {
            std::lock_guard lock(q->mutex);
            q->logs.push_back(Log{Log::FromEngine(entry.type), entry.message, entry.context});
            // Trimmed under the same lock as the append: the 5001st entry pushes out the oldest,
            // so readers never see more than MAX_LOG_COUNT.
            if (q->logs.size() > MAX_LOG_COUNT) q->logs.pop_front();
        }
    });
}

void LogReporting::OnDestroy() {
    if (handler_) engine::Debug::RemoveHandler(handler_);
    // Zero stands for no registered handler, so a second call removes nothing.
    handler_ = 0;
    engine::Files::Delete(AdminScreenshot::Path());
}

void LogReporting::CaptureLogThreaded(std::string message, std::string stackTrace, LogType type) {
    std::lock_guard lock(queue_->mutex);
    queue_->logs.push_back(Log{type, std::move(message), std::move(stackTrace)});
    if (queue_->logs.size() > MAX_LOG_COUNT) queue_->logs.pop_front();
}

std::vector<Log> LogReporting::LogsForDisplay() const {
    // Lowered once, before the lock is taken; each message is lowered in the loop for the
    // comparison.
    const std::string filter = Internal::ToLower(filterString);
    std::vector<Log> out;
    std::lock_guard lock(queue_->mutex);
    for (const Log& log : queue_->logs) {
        // Assert and Exception entries have no switch of their own and follow DisplayErrors.
        const bool typeShown = log.Type == LogType::Warning ? DisplayWarnings
                               : log.Type == LogType::Log   ? DisplayNormal
                                                            : DisplayErrors;
        if (!typeShown) continue;
        if (!filter.empty() && Internal::ToLower(log.Message).find(filter) == std::string::npos) continue;
        // Copied out, because the queue can change as soon as the lock is released.
        out.push_back(log);
    }
    return out;
}

std::size_t LogReporting::Count() const {
    std::lock_guard lock(queue_->mutex);
    return queue_->logs.size();
}

void LogReporting::ClearLogs() {
    std::lock_guard lock(queue_->mutex);
    queue_->logs.clear();
}

void LogReporting::SaveScreenshot(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) {
        screenshot_.reset();
        return;
    }
    // Encoded right away, so the report needs only these bytes and not the texture, which the
    // screenshot window lets go on Close.
    screenshot_ = texture->EncodeToJPG();
}

std::string LogReporting::ToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (Internal::CodePoint cp : Internal::DecodeUtf8(text)) out += cp < 0x80 ? static_cast<char>(cp) : '?';
    return out;
}

std::string LogReporting::LogAttachmentText() const {
    std::string text;
    {
        // The lock covers only the walk over the queue. Nothing inside this scope may log, since
        // the handler takes the same mutex and std::mutex cannot be locked twice by one thread.
        std::lock_guard lock(queue_->mutex);
        for (const Log& log : queue_->logs) text += "-> " + log.ToString() + "\n";
    }
    return ToAscii(text);
}

NewClickUpTask LogReporting::ComposeReport(const std::string& bugName, const std::string& nameOfTester,
                                           const std::string& reproductionSteps, bool isUserStuck,
                                           const std::string& likelihood) {
    const engine::PlatformFacts& facts = engine::Platform::Facts();
    ApplicationContextManager* context = ApplicationContextManager::Instance();
    const Course* course = CourseManager::StudentCourse();
    // Without a context manager the id is a default Guid, the context line is empty and the unit
    // is 0, so a report can be made before a course is under way.
    const Guid activityID = context ? context->ActivityID() : Guid{};
    const Activity* activity = CourseExtensions::GetActivity(course, activityID);
    // Tells two cases apart: "--" when there is no activity, an empty text when the activity has
    // no such description.
    const auto orDashes = [&](const OptionalText& text) { return activity ? text.value_or(std::string()) : "--"; };

    std::string content = std::string("Is the user stuck: ") + (isUserStuck ? "Yes" : "No");
    content += "\nLikelihood: " + likelihood;
    content += "\nReproduction steps: " + reproductionSteps;
    content += "\nTester: " + nameOfTester;
    content += std::string("\n----------------------------\nLevel: ") + kCourseCode + "\nLevel: " +
               facts.packageIdentifier;
    content += "\nBuild: " + facts.versionText + " (" + BuildInfo::BuildNumber() + ")";
    content += "\nContext: " + (context ? JoinContext(context->ContextStack()) : std::string());
    content += "\nActivity: " + activityID.ToString();
    content += "\nDescription 1: " + orDashes(CourseExtensions::GetDescription1(course, activity));
    content += "\nDescription 2: " + orDashes(CourseExtensions::GetDescription2(course, activity));
    content += "\nActivity Thumbnail: " +
               (activity ? CourseExtensions::GetThumbnailName(course, *activity) : std::string("--"));
    content += "\nUnit: " + std::to_string(context ? context->UnitNumber() : 0);

    // Each session line starts as NotLoggedIn and is replaced only when a session exists.
    std::string student = NotLoggedIn;
    if (auto s = StudentSessionManager::Instance()->Session())
        student = std::to_string(s->StudentID) + ", " + s->StudentName + ", expires " +
                  WireTime::FormatUtc(s->Expiration);
    content += "\nStudentSession: " + student;
    std::string account = NotLoggedIn;
    if (auto a = AccountSessionManager::Instance()->Session())
        account = std::to_string(a->ID) + ", " + a->Name + ", " + a->Email + ", expires " +
                  WireTime::FormatUtc(a->Expiration);
    content += "\nAccountSession: " + account;
    content += "\nAPI URL: " + RegionManager::CloudUrl();
    content += "\nDate: " + WireTime::FormatUtc(WireTime::Now());
    content += "\n" + DeviceDescription();
    return NewClickUpTask{bugName.empty() ? std::string(NotSpecified) : bugName, std::move(content)};
}

void LogReporting::ReportDefect(const std::string& bugName, const std::string& nameOfTester,
                                const std::string& reproductionSteps, bool isUserStuck,
                                const std::string& likelihood) {
    NewClickUpTask task;
    // Composed before the routine starts, so the report describes the state at the moment of
    // sending, and an exception here ends in a log line with no request made.
    try {
        task = ComposeReport(bugName, nameOfTester, reproductionSteps, isUserStuck, likelihood);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Bug report not filed: ") + e.what(), this);
        return;
    }
    // The routine receives its own copy of the screenshot, so a later SaveScreenshot or
    // ClearScreenshot does not alter a report under way.
    StartRoutine(File(std::move(task), screenshot_));
}

// The parameters are taken by value because the coroutine runs on after ReportDefect has returned;
// references to its locals would dangle at the first co_await.
engine::Routine LogReporting::File(NewClickUpTask task, std::optional<std::vector<std::uint8_t>> screenshot) {
    const std::string base = ShellSettings::Text("tracker", "apiBase");
    const std::string list = ShellSettings::TextAsIs("tracker", "listId");
    const std::string token = ShellSettings::TextAsIs("tracker", "token");
    if (base.empty() || list.empty()) {
        engine::Debug::LogError("Bug report not filed: no task tracker is set (tracker/apiBase, tracker/listId)", this);
        co_return;
    }
    // The list id is escaped so that it stays one path segment: "12" gives "/api/v2/list/12/task"
    // after the base.
    engine::WebRequest create = Internal::ServiceUtility::CreateJsonPostRequest(
        base + "/api/v2/list/" + engine::WebRequest::EscapeUrl(list) + "/task", engine::Json(task).dump(), "POST");
    create.SetHeader("Authorization", token);
    create.Send();
    co_await create;
    if (create.IsNetworkError() || create.IsHttpError()) {
        engine::Debug::LogError(create.Error() + ":\n" + create.Text(), this);
        co_return;
    }
    // A successful status alone is not enough: the id in the reply is needed for the attachment
    // address.
    const std::optional<ExistingClickUpTask> created = ExistingClickUpTask::Read(create.Text());
    if (!created) {
        // Attachments need the task's id; without one nothing more can be sent.
        engine::Debug::LogError("Bug report: the tracker's reply names no task:\n" + create.Text(), this);
        co_return;
    }
    const std::string url = base + "/api/v2/task/" + engine::WebRequest::EscapeUrl(created->id) + "/attachment";
    // Sent and awaited before the logs. Its outcome is not examined, so logs.txt is sent either
    // way.
    if (screenshot) {
        engine::WebRequest shot =
            Attachment(url, token, "screenshot.jpg", std::string(screenshot->begin(), screenshot->end()), "image/jpeg");
        shot.Send();
        co_await shot;
    }
    // The queue is read only now, so the text includes lines logged while the task was being
    // created and the picture uploaded.
    engine::WebRequest logs = Attachment(url, token, "logs.txt", LogAttachmentText(), "text/plain");
    logs.Send();
    co_await logs;
    engine::Trace::Line("report filed: " + created->id);
}

} // namespace ZestLib

// LogsForDisplay is exposed as a property, so each read filters and copies the queue anew.
ZS_REFLECT(ZestLib::LogReporting) {
    using T = ZestLib::LogReporting;
    type.Base<engine::Behaviour>()
        .Field("DisplayErrors", &T::DisplayErrors)
        .Field("DisplayWarnings", &T::DisplayWarnings)
        .Field("DisplayNormal", &T::DisplayNormal)
        .Field("filterString", &T::filterString)
        .Property("LogsForDisplay", [](T& t) { return t.LogsForDisplay(); })
        .Method("SetDisplayErrors", &T::SetDisplayErrors)
        .Method("SetDisplayWarnings", &T::SetDisplayWarnings)
        .Method("SetDisplayNormal", &T::SetDisplayNormal)
        .Method("SetFilterString", &T::SetFilterString)
        .Method("ClearLogs", &T::ClearLogs)
        .Method("SaveScreenshot", &T::SaveScreenshot)
        .Method("ClearScreenshot", &T::ClearScreenshot);
}
