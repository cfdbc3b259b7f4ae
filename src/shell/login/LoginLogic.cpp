/*
 * Takes a user from stored credentials to a student session, running web requests as routines and
 * reporting through scene events. A class code or a parent account first yields a student list,
 * SelectStudent picks from it, LoginStudent starts the login and CheckLogin waits for its answer.
 * The last two meet in _receivedLoginStatusFromBackend, while _studentListIsParents records which
 * path filled the list. List replies are kept in the preferences, so a later request that fails
 * can be answered from the stored copy.
 */
#include "shell/login/LoginLogic.h"

#include "shell/login/ClassCodeManager.h"

#include "learning/course/CourseConfigSettings.h"
#include "learning/service/ServiceUtility.h"
#include "learning/service/WaitForRequestWithTimeout.h"
#include "learning/session/AccountSession.h"
#include "learning/session/AccountSessionManager.h"
#include "learning/session/OfflineStudentLoginManager.h"
#include "learning/session/SessionStore.h"
#include "learning/session/StudentSessionManager.h"

#include "foundation/region/RegionManager.h"
#include "foundation/toasts/ToastManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/ProtectedText.h"
#include "engine/storage/Settings.h"
#include "engine/text/Text.h"

#include <ctime>

namespace ZestLib {

using Internal::ServiceUtility;

namespace {

// The path is appended as it stands, so it has to begin with a slash. The base address is asked
// for at each call and not kept.
std::string Url(std::string_view path) {
    return RegionManager::CloudUrl() + std::string(path);
}

/// The "teacherMenu"/"password" setting; empty when it is not set.
std::string TeacherMenuPassword() {
    const auto& group = engine::Settings::Value("teacherMenu");
    // Group and password are both checked for their kind: a password written as the number 1234
    // instead of as text counts as not set.
    if (!group.is_object()) return {};
    auto v = group.find("password");
    return v != group.end() && v->is_string() ? v->get<std::string>() : std::string();
}

} // namespace

// ---- stored members ----

std::string LoginLogic::classCode() {
    return ClassCodeManager::ClassCode();
}
void LoginLogic::SetClassCode(const std::string& code) {
    ClassCodeManager::SetClassCode(code);
}
std::string LoginLogic::parentEmail() {
    return engine::Preferences::GetString(ParentEmailPref);
}
void LoginLogic::SetParentEmail(const std::string& email) {
    engine::Preferences::SetString(ParentEmailPref, email);
}
std::string LoginLogic::parentPassword() {
    return engine::ProtectedText::Open(engine::Preferences::GetString(ParentPasswordPref));
}
// Forms a pair with parentPassword, which hands the stored text to Open; a change to one needs the
// matching change to the other.
void LoginLogic::SetParentPassword(const std::string& password) {
    engine::Preferences::SetString(ParentPasswordPref, engine::ProtectedText::Seal(password));
}

// The comparison is exact, so "k9-mwp" comes back unchanged. ShowClass uses the result only in its
// refusal text.
std::string LoginLogic::Brand(std::string_view courseCode) {
    if (courseCode == "K7-MWP") return "ZestSchool English Level 1";
    if (courseCode == "K8-MWP") return "ZestSchool English Level 2";
    if (courseCode == "K9-MWP") return "ZestSchool English Level 3";
    return std::string(courseCode);
}

// Goes through local calendar time so that the date is the device's and not the UTC one. Two hours
// ahead of UTC, 23:30 UTC on the 4th is 01:30 on the 5th, and the result is 22:00 UTC on the 4th.
UtcTime LoginLogic::StartOfLocalDay(UtcTime now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(now));
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // Lets mktime work out whether summer time held at midnight. Keeping the current flag could
    // put the result an hour off on a day when the clocks change.
    local.tm_isdst = -1;
    return std::chrono::time_point_cast<TimeTicks>(
        std::chrono::system_clock::from_time_t(std::mktime(&local)));
}

// ---- requests ----

engine::Routine LoginLogic::Exchange(engine::WebRequest request, std::shared_ptr<Outcome> outcome,
                                     bool replyHoldsToken) {
    // The caller keeps its own pointer to the outcome and reads it after the await: text is the
    // reply when ok is true, otherwise the error message. As ok starts false, an outcome that no
    // callback touched counts as failed.
    Internal::WaitForRequestWithTimeout wait(std::move(request));
    co_await wait;
    ServiceUtility::CheckError(
        wait.Request(),
        [&](const std::string& text) {
            outcome->ok = true;
            outcome->text = text;
        },
        [&](const std::string& message) { outcome->text = message; }, wait.errorMessage(), replyHoldsToken);
}

// The callers put an account password or a pass code in the body, hence the flag.
engine::WebRequest LoginLogic::JsonPost(const std::string& url, const std::string& body) {
    return ServiceUtility::CreateJsonPostRequest(url, body, "POST", /*bodyHoldsSecret=*/true);
}

// ---- opening ----

void LoginLogic::Initialize() {
    // The order is the priority, and one branch runs: with both parent credentials and a class
    // code stored, the parent event is raised. An account session that has expired or belongs to a
    // parent falls through to the student check.
    if (auto account = AccountSessionManager::Instance()->Session();
        account && account->Expiration > WireTime::Now() && !account->IsParent()) {
        // Both events are raised, the more specific one first.
        onTeacherOrAdminLoggedIn.Invoke();
        loggedIn.Invoke();
    } else if (StudentSessionManager::Instance()->Session()) {
        loggedIn.Invoke();
    } else if (!parentEmail().empty() && !parentPassword().empty()) {
        onParentCredentialsPrefilled.Invoke();
    } else if (!classCode().empty()) {
        onClassCodePrefilled.Invoke();
    } else {
        onChooseLoginType.Invoke();
    }
}

// ---- class path ----

bool LoginLogic::IsDemoList() const {
    // The stored class code outlives a switch to the parent path. Without the flag, a demo code
    // left in the preferences would make a parent's students log in as demo ones.
    return !_studentListIsParents && CourseConfigSettings::IsDemoCourseByClassCode(classCode());
}

void LoginLogic::GetClassStudents() {
    StartRoutine(ClassStudents());
}

void LoginLogic::UseDemoClassCode() {
    // Stored first, since ClassStudents takes the code from the preferences and not as an
    // argument.
    SetClassCode(CourseConfigSettings::DemoCourseName());
    GetClassStudents();
}

engine::Routine LoginLogic::ClassStudents() {
    // Set before ShowClass asks IsDemoList, which would otherwise still answer for a parent list.
    _studentListIsParents = false;
    students_.reset();
    titleText.clear();
    const std::string code = classCode();
    // Each class code has its own entry: "AB12" is kept under "ClassAB12".
    const std::string cacheKey = ClassPrefPrefix + code;
    if (CourseConfigSettings::IsDemoCourseByClassCode(code)) {
        // The demo class is built on the device and passes through ShowClass like a fetched one,
        // but skips the refusals there.
        ClassHeader demo;
        demo.ID = -1;
        demo.Description = code + " Class";
        demo.TeacherName = "Zest School";
        demo.Students = {{1, "Bobby", false, false}, {2, "Sally", false, true}};
        if (StudentSessionManager::IsChinaSaleDemoSession())
            engine::Preferences::SetString(cacheKey, engine::Json(demo).dump());
        ShowClass(demo);
        co_return;
    }
    auto outcome = std::make_shared<Outcome>();
    // Built before the await: GCC 12 mishandles temporaries inside a co_await expression.
    engine::WebRequest request = ServiceUtility::CreateJsonGetRequest(
        Url("/class/by-login-code/" + engine::WebRequest::EscapeUrl(code)));
    co_await Exchange(std::move(request), outcome, false);
    // Read before the reply is stored, so it tells whether an earlier copy exists.
    const bool cached = engine::Preferences::HasKey(cacheKey);
    if (outcome->ok) {
        // Only a reply that parses replaces the stored copy. One that does not parse leaves the
        // earlier copy in use or, with none, goes on as a missing record, which is refused with
        // NoStudentsMessage.
        const std::optional<ClassHeader> record =
            SessionStore::Parse<ClassHeader>(outcome->text, "class record");
        if (record) {
            // Stores the raw text, which is read back at the end, so fresh and stored classes take
            // the same way to the screen.
            engine::Preferences::SetString(cacheKey, outcome->text);
        } else if (!cached) {
            ShowClass(std::nullopt);
            co_return;
        }
    } else if (cached) {
        // Logged but not raised as an error, because the stored class stands in and the user can
        // go on.
        engine::Debug::LogError(outcome->text, this);
        engine::Debug::Log("Cached class (" + code + " found; using cache.", this);
    } else {
        errorText = outcome->text;
        errorOccurred.Invoke();
        co_return;
    }
    ShowClass(
        SessionStore::Parse<ClassHeader>(engine::Preferences::GetString(cacheKey), "stored class record"));
}

// Ends in a list or a refusal, not both: a refusal returns before students_ is set. The tests run
// in order, so an empty class is reported as empty even if it has also expired. A record without a
// course code or an end date passes the test for it.
void LoginLogic::ShowClass(const std::optional<ClassHeader>& record) {
    invalidClassCodeDetails.clear();
    if (!IsDemoList()) {
        // An end date has passed once it is not later than today's local midnight. At 15:00 on the
        // 10th, a class that ended at 00:00 that day is refused, while one with an end of 08:00
        // stays open until the 11th begins.
        std::string refusal;
        if (!record || record->Students.empty())
            refusal = NoStudentsMessage;
        else if (record->CourseCode && *record->CourseCode != CourseCode)
            refusal = "The class code you entered is valid for " + Brand(*record->CourseCode) +
                      ", but this is " + Brand(CourseCode) + ".";
        else if (record->Ending && *record->Ending <= StartOfLocalDay(WireTime::Now()))
            refusal = ExpiredMessage;
        if (!refusal.empty()) {
            invalidClassCodeDetails = refusal;
            titleText.clear();
            invalidClassCode.Invoke();
            return;
        }
    }
    // A missing record gets this far only for a demo list, and then gives an empty list instead of
    // none.
    students_ = record ? record->Students : std::vector<StudentHeader>{};
    titleText = record ? record->Description : std::string();
}

// ---- parent path ----

void LoginLogic::GetParentStudents() {
    StartRoutine(ParentStudents());
}

engine::Routine LoginLogic::ParentStudents() {
    students_.reset();
    _studentListIsParents = true;
    titleText.clear();
    // Copied once, so the cache key still belongs to the account that was asked if the stored
    // address changes during the awaits.
    const std::string email = parentEmail();
    const std::string cacheKey = ParentStudentsPrefPrefix + email;

    // Two requests run in turn: the first trades e-mail address and password for a token, the
    // second needs that token to fetch the list.
    auto account = std::make_shared<Outcome>();
    const AccountSessionRequest body{email, parentPassword()};
    engine::WebRequest login = JsonPost(Url("/account-session"), ServiceUtility::ObjectToRequestText(body));
    co_await Exchange(std::move(login), account, /*replyHoldsToken=*/true);
    // Stays empty when the request fails or its reply does not parse; both cases fall back on the
    // stored list.
    std::string token;
    if (account->ok) {
        if (auto reply = SessionStore::Parse<AccountSessionResponse>(account->text, "account session reply"))
            token = reply->Token;
    } else {
        engine::Debug::LogError(account->text, this);
        // Refused credentials end the path before the stored list is looked at, so this answer
        // cannot open it. The message may stand anywhere in the text, whereas LogIn compares its
        // own for equality.
        if (account->text.find(WrongParentMessage) != std::string::npos) {
            invalidParentCredentials.Invoke();
            co_return;
        }
    }
    if (token.empty()) {
        if (engine::Preferences::HasKey(cacheKey)) {
            ShowParentList(SessionStore::Parse<ParentStudentsHeader>(engine::Preferences::GetString(cacheKey),
                                                                     "stored parent list"));
        } else {
            errorText = account->text;
            errorOccurred.Invoke();
        }
        co_return;
    }

    engine::WebRequest request = ServiceUtility::CreateJsonGetRequest(Url("/parent/students"));
    // The bare token: this address takes no "Bearer " prefix.
    request.SetHeader("Authorization", token);
    auto list = std::make_shared<Outcome>();
    co_await Exchange(std::move(request), list, false);
    if (list->ok) {
        const auto record = SessionStore::Parse<ParentStudentsHeader>(list->text, "parent list");
        // An empty list is not stored and so cannot overwrite an earlier one; if there is an
        // earlier copy, that is shown instead.
        if (record && !record->Students.empty()) {
            engine::Preferences::SetString(cacheKey, list->text);
        } else if (!engine::Preferences::HasKey(cacheKey)) {
            invalidParentCredentials.Invoke();
            co_return;
        }
    } else if (engine::Preferences::HasKey(cacheKey)) {
        engine::Debug::LogError(list->text, this);
    } else {
        errorText = list->text;
        errorOccurred.Invoke();
        co_return;
    }
    // Reads whatever is stored by now, either the list just saved or the earlier copy.
    ShowParentList(SessionStore::Parse<ParentStudentsHeader>(engine::Preferences::GetString(cacheKey),
                                                             "stored parent list"));
}

void LoginLogic::ShowParentList(const std::optional<ParentStudentsHeader>& record) {
    // An empty list is refused like a missing one. students_ then stays none, as ParentStudents
    // reset it at the start.
    if (!record || record->Students.empty()) {
        titleText.clear();
        invalidParentCredentials.Invoke();
        return;
    }
    students_ = record->Students;
    titleText = record->Description;
}

// ---- the student ----

void LoginLogic::SelectStudent(const std::optional<StudentHeader>& student) {
    if (!student) {
        engine::Debug::LogWarning("No student to select.", this);
        return;
    }
    // Selection and title are set before the events, so handlers already see the new student.
    student_ = student;
    engine::Debug::Log("Student " + std::to_string(student->ID) + " selected.", this);
    titleText = student->Name;
    // Drops what was entered for an earlier student, which PassCode() would otherwise send with
    // this one's login.
    if (PassCodeHandler* h = passCodeHandler.Get()) h->ResetValue();
    // LoginStudent branches on the same flag: an existing pass code is only sent, a newly created
    // one is saved first.
    if (student->HasPassCode) {
        studentWithPasscodeSelected.Invoke();
        if (engine::Text* t = chooseOrEnterText.Get()) t->SetText("Enter");
    } else {
        studentWithoutPasscodeSelected.Invoke();
        if (engine::Text* t = chooseOrEnterText.Get()) t->SetText("Create");
    }
}

void LoginLogic::SelectStudent(const engine::reflect::Value& item) {
    const auto* s =
        static_cast<const StudentHeader*>(item.InstancePointer(engine::reflect::TypeOf<StudentHeader>()));
    // Copies the student out of the element, so the selection does not depend on the list, which
    // the next load resets.
    SelectStudent(s ? std::optional<StudentHeader>(*s) : std::nullopt);
}

std::string LoginLogic::PassCode() const {
    // Without a handler the pass code is empty, and the requests are still sent with it.
    const PassCodeHandler* h = passCodeHandler.Get();
    return h ? h->ValueAsText() : std::string();
}

void LoginLogic::LoginStudent() {
    if (!student_) {
        engine::Debug::LogWarning("No student is selected; nobody logs in.", this);
        return;
    }
    // A demo login needs no request: the session is made at once and the flag set, so CheckLogin
    // does not wait.
    if (IsDemoList()) {
        StudentSessionManager::Instance()->CreateDemoSession(student_->Name, classCode());
        _receivedLoginStatusFromBackend = true;
        return;
    }
    // Cleared here, not only when the login request starts, so CheckLogin never takes an earlier answer.
    _receivedLoginStatusFromBackend = false;
    // The first case wins, so a slow login is simulated only for a student who already has a pass
    // code.
    if (!student_->HasPassCode)
        StartRoutine(SetPassCodeThenLogin());
    else if (simulateSlowLogin && engine::Platform::Facts().developerBuild)
        StartRoutine(SlowLogin());
    else
        StartRoutine(LogIn());
}

// The order matters, as the backend must know the pass code before LogIn sends it. LogIn reads the
// student and the pass code afresh, so both have to stay unchanged while the first request runs.
engine::Routine LoginLogic::SetPassCodeThenLogin() {
    const int id = student_->ID;
    engine::Debug::Log("Setting password for Student " + std::to_string(id), this);
    auto outcome = std::make_shared<Outcome>();
    const StudentUpdatePassCode body{id, PassCode()};
    engine::WebRequest request = JsonPost(Url("/student/" + std::to_string(id) + "/passcode"),
                                          ServiceUtility::ObjectToRequestText(body));
    co_await Exchange(std::move(request), outcome, false);
    if (!outcome->ok) {
        errorText = outcome->text;
        errorOccurred.Invoke();
        // The answer has come: CheckLogin stops waiting.
        _receivedLoginStatusFromBackend = true;
        co_return;
    }
    co_await LogIn();
}

engine::Routine LoginLogic::SlowLogin() {
    // The flag was cleared by LoginStudent, so CheckLogin goes on waiting through these 4 seconds
    // as well.
    co_await engine::WaitForSeconds{SlowLoginSeconds};
    co_await LogIn();
}

engine::Routine LoginLogic::LogIn() {
    // AwaitLogin judges success by whether a session exists, so one left by an earlier student has
    // to go first.
    StudentSessionManager::Instance()->ResetSession();
    _receivedLoginStatusFromBackend = false;
    // Copied before the await, so the request, the cached login and the offline attempt all use
    // the same values.
    const std::string passCode = PassCode();
    const int id = student_->ID;
    engine::Debug::Log("Logging in Student " + std::to_string(id), this);
    auto outcome = std::make_shared<Outcome>();
    const ClassSessionRequest body{id, CourseCode, passCode};
    engine::WebRequest request =
        JsonPost(StudentSessionManager::GetStudentSessionURL(), ServiceUtility::ObjectToRequestText(body));
    co_await Exchange(std::move(request), outcome, /*replyHoldsToken=*/true);
    // No await follows, so the routine does not give way between setting the flag and storing the
    // session or reporting the failure.
    _receivedLoginStatusFromBackend = true;
    if (outcome->ok) {
        StudentSessionManager::Instance()->SetFromSession(
            OfflineStudentLoginManager::DeserializeAndCache(outcome->text, passCode));
    } else if (outcome->text == WrongInformationMessage) {
        // A refusal by the backend does not try the cache. Other failures, such as a lost
        // connection, do, and raise an error only if the cached login fails too.
        errorText = outcome->text;
        wrongInformation.Invoke();
    } else if (!OfflineStudentLoginManager::TryLoginFromCache(id, passCode)) {
        errorText = outcome->text;
        errorOccurred.Invoke();
    }
}

void LoginLogic::CheckLogin() {
    StartRoutine(AwaitLogin());
}

engine::Routine LoginLogic::AwaitLogin() {
    // The spinner is shown only while the answer is outstanding, so a demo login does not bring it
    // up.
    if (!_receivedLoginStatusFromBackend)
        if (engine::SceneObject* s = loadingSpinner.Get()) s->SetActive(true);
    // Has no limit of its own: it ends because the login paths set the flag on failure too. A new
    // path or early return has to set it as well, and without a preceding LoginStudent nothing
    // does.
    co_await engine::WaitUntil{[this] { return _receivedLoginStatusFromBackend; }};
    if (engine::SceneObject* s = loadingSpinner.Get()) s->SetActive(false);
    // The flag only says that an answer came; the session tells whether it was a success,
    // including one from the offline cache.
    if (StudentSessionManager::Instance()->Session()) {
        if (student_) {
            const char* kind = _studentListIsParents ? "parent" : IsDemoList() ? "demo" : "class";
            engine::Trace::Line("login: " + std::to_string(student_->ID) + " (" + kind + ")");
        }
        loggedIn.Invoke();
    } else {
        wrongInformation.Invoke();
    }
}

void LoginLogic::TeacherMenu(const std::string& enteredPassword) {
    const std::string password = TeacherMenuPassword();
    if (!password.empty() && enteredPassword == password)
        ToastManager::Instance()->CreateToast(TeacherMenuToast);
    else
        wrongTeacherMenuPassword.Invoke();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::LoginLogic) {
    using T = ZestLib::LoginLogic;
    // The scene binds members by these strings, so they must match its data. Student and Students
    // turn none into a default header and an empty list, so a list still loading looks empty from
    // there. The cast picks the SelectStudent overload that takes a list element.
    type.Base<engine::Behaviour>()
        .Field("passCodeHandler", &T::passCodeHandler)
        .Field("chooseOrEnterText", &T::chooseOrEnterText)
        .Field("loadingSpinner", &T::loadingSpinner)
        .Field("simulateSlowLogin", &T::simulateSlowLogin)
        .Field("onClassCodePrefilled", &T::onClassCodePrefilled)
        .Field("onParentCredentialsPrefilled", &T::onParentCredentialsPrefilled)
        .Field("onChooseLoginType", &T::onChooseLoginType)
        .Field("errorOccurred", &T::errorOccurred)
        .Field("studentWithPasscodeSelected", &T::studentWithPasscodeSelected)
        .Field("studentWithoutPasscodeSelected", &T::studentWithoutPasscodeSelected)
        .Field("loggedIn", &T::loggedIn)
        .Field("onTeacherOrAdminLoggedIn", &T::onTeacherOrAdminLoggedIn)
        .Field("wrongInformation", &T::wrongInformation)
        .Field("invalidClassCode", &T::invalidClassCode)
        .Field("invalidParentCredentials", &T::invalidParentCredentials)
        .Field("wrongTeacherMenuPassword", &T::wrongTeacherMenuPassword)
        .Field("titleText", &T::titleText)
        .Field("errorText", &T::errorText)
        .Field("invalidClassCodeDetails", &T::invalidClassCodeDetails)
        .Field("_receivedLoginStatusFromBackend", &T::_receivedLoginStatusFromBackend)
        .Field("_studentListIsParents", &T::_studentListIsParents)
        .Property("Student", [](T& t) { return t.Student().value_or(ZestLib::StudentHeader{}); })
        .Property("Students",
                  [](T& t) { return t.Students().value_or(std::vector<ZestLib::StudentHeader>{}); })
        .Property(
            "classCode", [](T&) { return T::classCode(); },
            [](T&, const std::string& v) { T::SetClassCode(v); })
        .Property(
            "parentEmail", [](T&) { return T::parentEmail(); },
            [](T&, const std::string& v) { T::SetParentEmail(v); })
        .Property(
            "parentPassword", [](T&) { return T::parentPassword(); },
            [](T&, const std::string& v) { T::SetParentPassword(v); })
        .Method("Initialize", &T::Initialize)
        .Method("GetClassStudents", &T::GetClassStudents)
        .Method("UseDemoClassCode", &T::UseDemoClassCode)
        .Method("GetParentStudents", &T::GetParentStudents)
        .Method("SelectStudent", static_cast<void (T::*)(const engine::reflect::Value&)>(&T::SelectStudent))
        .Method("LoginStudent", &T::LoginStudent)
        .Method("CheckLogin", &T::CheckLogin)
        .Method("TeacherMenu", &T::TeacherMenu)
        .Method("SetClassCode", &T::SetClassCode)
        .Method("SetParentEmail", &T::SetParentEmail)
        .Method("SetParentPassword", &T::SetParentPassword);
}
