// StudentSessionManager: who the logged-in student is, kept across restarts, checked with the server, demo aware.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"
#include "learning/session/StudentSession.h"

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Value.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ZestLib {

/// The current session lives in memory and under "StudentSession" in the device preference store. When
/// the manager wakes it loads the stored session silently (an expired or unreadable one gives none) and
/// checks it with the server.
class StudentSessionManager : public ManagerBehaviour<StudentSessionManager> {
public:
    static constexpr const char* StudentSessionPref = "StudentSession";
    static constexpr int DemoStudentID = 0;

    /// Carry the current session (null when nobody is logged in). Raised SessionChanged first.
    engine::Event<std::shared_ptr<StudentSession>> SessionChanged;
    engine::Event<std::shared_ptr<StudentSession>> LoggedInChanged;

    void Awake() override;
    void OnDestroy() override;

    /// Null when nobody is logged in.
    std::shared_ptr<StudentSession> Session() const { return session_; }
    /// Named values scene bindings keep for the current student; emptied whenever the session changes.
    std::map<std::string, engine::reflect::Value>& Values() { return values_; }
    void SetValues(std::map<std::string, engine::reflect::Value> values) { values_ = std::move(values); }

    /// Ignored for null; the same object as the current one changes nothing. Otherwise makes it current
    /// (raising SessionChanged, then LoggedInChanged) and saves it.
    void SetFromSession(std::shared_ptr<StudentSession> session);
    /// Parses a session, makes it current, saves it and raises SessionChanged once more. Text that does
    /// not parse to a session is logged (without its text) and changes nothing; false then.
    bool SetFromJson(const std::string& json);
    /// Saves the current session and raises SessionChanged; call after editing the session's progress.
    void Changed();
    /// Deletes the stored session and makes none current.
    void ResetSession();
    /// Makes current a new demo session (token: the class code, student 0, a year long) and saves it.
    void CreateDemoSession(const std::string& studentName, const std::string& classCode);
    /// Withdraws the completion of an activity unit from the session's progress.
    void UncompleteActivity(const Guid& activityID, int unit);

    /// A session exists and its expiration lies before now.
    bool IsSessionExpired() const;

    /// Starts the expiry check with the server; several may run at once, each acting on its own reply.
    engine::RoutineHandle RefreshSessionExpiration();
    /// Logs, shows "Session expired" and moves the current session's expiration (in memory only) to a day ago.
    void HandleExpiredSession();

    static bool IsDemoSession();
    static bool IsGlobalDemoSession();
    /// China version only.
    static bool IsChinaSaleDemoSession();
    static bool IsChinaOtherDemoSession();
    /// The current session's token equals the name, ignoring case. An empty name matches nothing.
    static bool IsDemoCourse(std::string_view name);

    /// The region's cloud address + "/student-session".
    static std::string GetStudentSessionURL();

private:
    void MakeCurrent(std::shared_ptr<StudentSession> session);
    void Save();
    std::shared_ptr<StudentSession> LoadStored();
    engine::Routine CheckExpiration();
    /// The reply of the session check: judged and acted on.
    void OnSessionCheckReply(const std::string& text);
    void OnSessionCheckError(const std::string& message);

    // Progress upkeep, defined with the progress rules (StudentSessionProgressHooks.cpp):
    /// At wake, before the expiry check: follow completed activities.
    void SubscribeToCompletions();
    /// When destroyed.
    void UnsubscribeFromCompletions();
    /// Each time a new session becomes current (after it is stored, before it is announced), and once at
    /// wake with a stored session (after the expiry check started): mark passed-by activities skipped.
    void SkipPassedActivities();
    engine::Connection completionConnection_;

    std::shared_ptr<StudentSession> session_;
    std::map<std::string, engine::reflect::Value> values_;
};

} // namespace ZestLib
