/*
 * Holds the one current student session and carries it between memory, the preference store and
 * the listeners. Awake restores a stored session; later changes pass through MakeCurrent, which
 * swaps the pointer and raises the events but does not store, so the setters call Save after it.
 * Whether the session is a demo is worked out at each call from the token, the region and the
 * course settings, so there is no flag to keep in step.
 */
#include "learning/session/StudentSessionManager.h"

#include "foundation/config/Configurator.h"
#include "foundation/config/RuntimeInitializers.h"
#include "foundation/region/RegionManager.h"
#include "foundation/toasts/ToastManager.h"
#include "learning/course/CourseConfigSettings.h"
#include "learning/course/CourseManager.h"
#include "learning/service/CommunicationWriter.h"
#include "learning/session/SessionStore.h"
#include "learning/wire/WireText.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"

#include <chrono>

namespace ZestLib {

namespace {

/// Now on the calendar one year on; 29 February falls back to 28 February.
UtcTime OneYearFromNow() {
    using namespace std::chrono;
    const UtcTime now = WireTime::Now();
    const auto day = floor<days>(now);
    year_month_day date{day};
    date += years{1};
    // From 29 February 2024 the sum is 29 February 2025, which does not exist, so the last day of
    // that month, the 28th, is taken.
    if (!date.ok()) date = date.year() / date.month() / last;
    // now - day is the time of day, which is carried over to the new date.
    return time_point_cast<TimeTicks>(sys_days{date}) + (now - day);
}

SessionKind CurrentSessionKind() {
    // The sale demo is asked about only after a demo is established and wins when several demo
    // checks hold; the global and other China demos both give Demo.
    if (!StudentSessionManager::IsDemoSession()) return SessionKind::Student;
    return StudentSessionManager::IsChinaSaleDemoSession() ? SessionKind::ChinaSaleDemo : SessionKind::Demo;
}

// The course choice follows the kind of the current session from the first scene on.
const RuntimeInitializer kSessionKindForCourses(InitializePhase::BeforeSceneLoad, "StudentSessionManager.SessionKind",
                                                [] { CourseManager::sessionKindSource = CurrentSessionKind; });

} // namespace

void StudentSessionManager::Awake() {
    std::shared_ptr<StudentSession> stored = LoadStored();
    // An expiry equal to now counts as over here, while IsSessionExpired needs it to lie strictly
    // before now.
    if (stored && !(stored->Expiration > WireTime::Now())) stored.reset(); // the entry stays stored
    // Set directly, not through MakeCurrent, so this assignment raises no events; code interested
    // in the restored session reads Session().
    session_ = std::move(stored);
    // Done even without a session, since a student may log in later; the handler tests session_
    // itself.
    SubscribeToCompletions();
    if (session_) {
        RefreshSessionExpiration();
        SkipPassedActivities();
        // Writes an earlier run could not send go out now, not only after this session's next write.
        Internal::CommunicationWriter::Instance();
    }
}

void StudentSessionManager::OnDestroy() { UnsubscribeFromCompletions(); }

std::shared_ptr<StudentSession> StudentSessionManager::LoadStored() {
    auto session = SessionStore::Load<StudentSession>(StudentSessionPref, "stored student session");
    return session ? std::make_shared<StudentSession>(std::move(*session)) : nullptr;
}

void StudentSessionManager::SetFromSession(std::shared_ptr<StudentSession> session) {
    if (!session) return;
    MakeCurrent(std::move(session));
    // Saving follows the events, so changes their handlers make to the record are stored too.
    // Handing in the object already current raises nothing but still rewrites the stored entry.
    Save();
}

bool StudentSessionManager::SetFromJson(const std::string& json) {
    std::shared_ptr<StudentSession> session = ParseStudentSession(json, "student session");
    if (!session) return false;
    MakeCurrent(std::move(session));
    Save();
    // MakeCurrent has already raised this once, before Save; this second time comes after it.
    SessionChanged.Raise(session_);
    return true;
}

void StudentSessionManager::MakeCurrent(std::shared_ptr<StudentSession> session) {
    // Pointers are compared, not contents: an equal record in a new object counts as a change,
    // while null over null does not, so ResetSession with nobody logged in raises no event.
    if (session == session_) return;
    session_ = std::move(session);
    if (session_) SkipPassedActivities();
    SessionChanged.Raise(session_);
    LoggedInChanged.Raise(session_);
    // Runs last, so handlers of both events still see the previous values, and anything they add
    // is dropped here.
    values_.clear();
}

void StudentSessionManager::Save() {
    // Having no session leaves the stored entry alone; removing it is the work of ResetSession.
    if (!session_) return;
    SessionStore::Save(StudentSessionPref, *session_);
}

void StudentSessionManager::Changed() {
    Save();
    SessionChanged.Raise(session_);
}

void StudentSessionManager::ResetSession() {
    Configurator::Delete(StudentSessionPref);
    MakeCurrent(nullptr);
}

void StudentSessionManager::CreateDemoSession(const std::string& studentName, const std::string& classCode) {
    // When a session was current, listeners first get null and then the demo session, as in a
    // logout followed by a login.
    ResetSession();
    auto session = std::make_shared<StudentSession>();
    // IsDemoCourse compares this token with the demo course names, so the class code decides which
    // demo the session counts as.
    session->Token = classCode;
    session->StudentName = studentName;
    session->StudentID = DemoStudentID;
    session->StayLoggedIn = true;
    session->Expiration = OneYearFromNow();
    session->SessionID = GuidUtility::NewGuid();
    MakeCurrent(std::move(session));
    Save();
}

bool StudentSessionManager::IsSessionExpired() const { return session_ && session_->Expiration < WireTime::Now(); }

void StudentSessionManager::HandleExpiredSession() {
    engine::Debug::LogError("The session has expired, returning to login.");
    if (auto* toasts = ToastManager::Instance()) toasts->CreateToast("Session expired");
    // A day back makes IsSessionExpired true at once. A later Changed() would store this expiry,
    // and the next Awake would then not restore the session.
    if (session_) session_->Expiration = WireTime::Now() - std::chrono::hours(24);
}

bool StudentSessionManager::IsDemoCourse(std::string_view name) {
    if (name.empty()) return false;
    const StudentSessionManager* manager = Instance();
    // With no manager, no session or no token the answer is false, so these static checks can be
    // asked before anyone has logged in.
    if (!manager || !manager->session_ || !manager->session_->Token) return false;
    return WireText::EqualsIgnoreCase(*manager->session_->Token, name);
}

bool StudentSessionManager::IsGlobalDemoSession() { return IsDemoCourse(CourseConfigSettings::DemoCourseName()); }

bool StudentSessionManager::IsChinaSaleDemoSession() {
    return RegionManager::IsChinaVersion() && IsDemoCourse(CourseConfigSettings::DemoChinaCourseName());
}

bool StudentSessionManager::IsChinaOtherDemoSession() {
    // The token is not compared here, unlike in the sale demo check; the course settings give the
    // answer.
    return RegionManager::IsChinaVersion() && CourseConfigSettings::IsOtherChinaDemoCourse();
}

bool StudentSessionManager::IsDemoSession() { return IsGlobalDemoSession() || IsChinaSaleDemoSession() || IsChinaOtherDemoSession(); }

std::string StudentSessionManager::GetStudentSessionURL() { return RegionManager::CloudUrl() + "/student-session"; }

} // namespace ZestLib

// Registers members under text names, which must stay the same for whatever looks them up by name.
// The Values getter returns a copy of the map, so edits to it take effect only when handed back
// through SetValues.
ZS_REFLECT(ZestLib::StudentSessionManager) {
    using ZestLib::StudentSessionManager;
    type.Base<engine::Behaviour>()
        .Property("Values", [](StudentSessionManager& m) { return m.Values(); }, &StudentSessionManager::SetValues)
        .Property("IsSessionExpired", &StudentSessionManager::IsSessionExpired)
        .Property("IsDemoSession", &StudentSessionManager::IsDemoSession)
        .Property("IsGlobalDemoSession", &StudentSessionManager::IsGlobalDemoSession)
        .Property("GetStudentSessionURL", &StudentSessionManager::GetStudentSessionURL)
        .Method("ResetSession", &StudentSessionManager::ResetSession)
        .Method("Changed", &StudentSessionManager::Changed)
        .Method("SetFromJson", &StudentSessionManager::SetFromJson)
        .Method("CreateDemoSession", &StudentSessionManager::CreateDemoSession)
        .Method("UncompleteActivity", &StudentSessionManager::UncompleteActivity)
        .Method("IsDemoCourse", &StudentSessionManager::IsDemoCourse);
}
