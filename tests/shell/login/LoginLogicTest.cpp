// The login logic against the fake cloud: the class and parent paths, their refusals and caches, the demo
// class, the student login with its pass code, the offline fallback, and what must never be kept in clear.
#include "shell/login/LoginFixture.h"

#include "shell/login/ClassCodeManager.h"

#include "learning/session/AccountSessionManager.h"
#include "learning/wire/WireTime.h"

#include "foundation/toasts/Toast.h"

#include "engine/storage/Files.h"
#include "engine/storage/ProtectedText.h"
#include "engine/text/Text.h"

#include <chrono>

using testing_support::FakeAccount;
using testing_support::FakeClass;
using testing_support::FakeFault;
using testing_support::FakeStudent;
using testing_support::FakeWriteKind;
using ZestLib::LoginLogic;
using ZestLib::WireTime;
using Strings = std::vector<std::string>;

namespace {

// The extra text goes between two members and has to end with its own comma. An empty one gives a
// record with neither a course code nor an ending, which is a case of its own below.
std::string ClassRecord(const std::string& extra) {
    return R"({"ID": 7, "Description": "Room 7", "StartingOn": "2020-01-01T00:00:00Z", "TeacherName": "T", )" +
           extra + R"( "Students": [{"ID": 3, "Name": "Ann", "IsExpired": false, "HasPassCode": true}]})";
}

std::string Iso(ZestLib::UtcTime t) {
    return WireTime::FormatUtc(t);
}

} // namespace

// The rows share one login object, so each also checks that nothing of the row before it is left
// over.
TEST_F(LoginFixture, StoredClassRecordsAreJudgedBeforeTheyShow) {
    // Each record is shown from the cache while the service refuses connections: the same checks apply.
    const auto midnight = LoginLogic::StartOfLocalDay(WireTime::Now());
    // The sentence names both courses by title. A code without a known title, such as X1 below,
    // appears as it is.
    const std::string k8 = "The class code you entered is valid for ZestSchool English Level 2, but this is "
                           "ZestSchool English Level 3.";
    // The ending is compared with the start of the local day and not with the present moment. At
    // three in the afternoon a class that ended today at 00:01 is still accepted, and one that
    // ended at 00:00 is not. The row "courseCode" shows that the first letter's case does not
    // matter in that field.
    const struct {
        const char* what;
        std::string stored;
        std::string refusal; // empty: accepted
    } rows[] = {
        {"no record", "null", LoginLogic::NoStudentsMessage},
        {"no students", R"({"ID": 1, "Description": "Empty", "Students": []})",
         LoginLogic::NoStudentsMessage},
        {"another course", ClassRecord(R"("CourseCode": "K8-MWP",)"), k8},
        {"an unknown course", ClassRecord(R"("CourseCode": "X1",)"),
         "The class code you entered is valid for X1, but this is ZestSchool English Level 3."},
        {"no course code", ClassRecord(""), ""},
        {"this course", ClassRecord(R"("courseCode": "K9-MWP",)"), ""},
        {"ending at today 00:00", ClassRecord(R"("Ending": ")" + Iso(midnight) + R"(",)"),
         LoginLogic::ExpiredMessage},
        {"ending at today 00:01",
         ClassRecord(R"("Ending": ")" + Iso(midnight + std::chrono::minutes(1)) + R"(",)"), ""},
        {"ending null", ClassRecord(R"("Ending": null,)"), ""},
    };
    // With connections refused, the stored record is the only source, so the rows test the checks
    // and not the service.
    cloud.SetRefusing(true);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // AwaitList stops at any event, so a refusal from the row before would end the wait too
        // early.
        events.clear();
        ZestLib::ClassCodeManager::SetClassCode("C1");
        // The key is "Class" followed by the code as entered, so C1 is stored under "ClassC1".
        engine::Preferences::SetString("ClassC1", row.stored);
        login->GetClassStudents();
        ASSERT_TRUE(AwaitList());
        // For an accepted record this must be empty, even right after a refused one, so the old
        // sentence has to be cleared.
        EXPECT_EQ(login->invalidClassCodeDetails, row.refusal);
        if (row.refusal.empty()) {
            EXPECT_EQ(events, Strings{});
            EXPECT_EQ(Names(), Strings{"Ann"});
            // The title is the record's Description.
            EXPECT_EQ(login->titleText, "Room 7");
        } else {
            EXPECT_EQ(events, Strings{"invalidClassCode"});
            // A refused record shows nothing of itself: neither its students nor its title,
            // although an accepted row may have set both just before.
            EXPECT_FALSE(login->Students().has_value());
            EXPECT_EQ(login->titleText, "");
        }
    }
    EXPECT_GE(world.CountLog(engine::LogType::Log, "Cached class (C1 found; using cache."), 1);
}

// The same code is asked for twice, first with the service answering and then without it; the
// second result has to come from what the first one stored.
TEST_F(LoginFixture, AClassFromTheServiceIsStoredAndShownAgainWhileItCannotBeReached) {
    // The last value is the pass code. An empty one means that none is set yet, which the list
    // reports as HasPassCode false.
    cloud.AddStudent(FakeStudent{11, "Ben", "123456"});
    cloud.AddStudent(FakeStudent{12, "Cat", ""});
    // The space in the code is deliberate: the code has to survive both the request path and the
    // storage key unchanged.
    cloud.AddClass(FakeClass{5, "ab c", "Class 5", "K9-MWP", "Ms T", {11, 12}});
    cloud.AddClass(FakeClass{6, "k8", "Class 6", "K8-MWP", "Ms U", {11}});
    login->SetClassCode("ab c");
    login->GetClassStudents();
    ASSERT_TRUE(AwaitList());
    EXPECT_EQ(events, Strings{});
    EXPECT_EQ(Names(), (Strings{"Ben", "Cat"}));
    EXPECT_TRUE(Find("Ben")->HasPassCode);
    EXPECT_FALSE(Find("Cat")->HasPassCode);
    EXPECT_EQ(login->titleText, "Class 5");
    EXPECT_EQ(cloud.Requests("GET", "/class/by-login-code/ab c").size(), 1u);
    EXPECT_TRUE(engine::Preferences::HasKey("Classab c"));

    cloud.SetRefusing(true);
    login->GetClassStudents();
    // The old list goes as soon as loading starts, so AwaitList below cannot be satisfied by it.
    EXPECT_FALSE(login->Students().has_value()) << "none while loading";
    ASSERT_TRUE(AwaitList());
    EXPECT_EQ(events, Strings{});
    EXPECT_EQ(Names(), (Strings{"Ben", "Cat"}));
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Cached class (ab c found; using cache."), 1);

    // Without a stored class the failure is reported.
    login->SetClassCode("never");
    // The service still refuses and nothing is stored for this code, so no source is left.
    login->GetClassStudents();
    ASSERT_TRUE(AwaitList());
    EXPECT_EQ(events, Strings{"errorOccurred"});
    EXPECT_FALSE(login->errorText.empty());

    // The service's own record for another course is refused with its sentence.
    cloud.SetRefusing(false);
    // The "errorOccurred" from the step before would end the next wait at once.
    events.clear();
    login->SetClassCode("k8");
    login->GetClassStudents();
    ASSERT_TRUE(AwaitList());
    // The check runs on fresh records just as it does on stored ones, and the wording is the same.
    EXPECT_EQ(events, Strings{"invalidClassCode"});
    EXPECT_EQ(login->invalidClassCodeDetails,
              "The class code you entered is valid for ZestSchool English Level 2, but "
              "this is ZestSchool English Level 3.");
}

// Demo students are made on the device, so both the list and the login have to work with no
// request at all.
TEST_F(LoginFixture, TheDemoCodeInCapitalsLogsInAnyPassCodeWithoutTheService) {
    login->SetClassCode("DEMO");
    login->GetClassStudents();
    // No frame has run since the call, so the list must be set within it.
    ASSERT_TRUE(login->Students().has_value()) << "no request: the list shows at once";
    EXPECT_EQ(Names(), (Strings{"Bobby", "Sally"}));
    EXPECT_FALSE(Find("Bobby")->HasPassCode);
    EXPECT_TRUE(Find("Sally")->HasPassCode);
    EXPECT_EQ(login->titleText, "DEMO Class");
    EXPECT_EQ(login->invalidClassCodeDetails, "");

    // The parts are arbitrary, since a demo student is not checked against a pass code.
    LogInAs("Bobby", {4, 4, 4});
    EXPECT_EQ(events, (Strings{"studentWithoutPasscodeSelected", "loggedIn"}));
    ASSERT_NE(Session(), nullptr);
    EXPECT_EQ(Session()->StudentName, "Bobby");
    EXPECT_TRUE(ZestLib::StudentSessionManager::IsDemoSession());
    // Bobby has no pass code, and for a student from the service that would mean a request to set
    // one, then a login request. Here neither is sent.
    EXPECT_TRUE(cloud.Journal().empty());
}

// HasPassCode, the last value of the header, decides between the two screens and between the words
// "Enter" and "Create".
TEST_F(LoginFixture, SelectingShowsTheNameAndTheRightPassCodeScreen) {
    engine::SceneObject* label = world.Create("Label");
    login->chooseOrEnterText = label->AddComponent<engine::Text>();
    // A value is put in beforehand so that clearing it shows: after the selection each of the
    // three phases is back at -1, which reads "-1-1-1".
    passCode->SetValue({1, 2, 3});
    login->SelectStudent(ZestLib::StudentHeader{9, "Sally", false, true});
    EXPECT_EQ(events, Strings{"studentWithPasscodeSelected"});
    EXPECT_EQ(login->titleText, "Sally");
    EXPECT_EQ(login->chooseOrEnterText->GetText(), "Enter");
    EXPECT_EQ(passCode->ValueAsText(), "-1-1-1");
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Student 9 selected."), 1);
    login->SelectStudent(ZestLib::StudentHeader{8, "Bobby", false, false});
    EXPECT_EQ(login->chooseOrEnterText->GetText(), "Create");

    // None selected and nobody to log in: logged, nothing changes, nothing is sent.
    events.clear();
    // The two calls fail in different ways: an empty optional, and a reflected value that holds a
    // string and not a student. Both end in the same warning, hence the count of two below, and
    // the earlier selection stays.
    login->SelectStudent(std::optional<ZestLib::StudentHeader>());
    login->SelectStudent(engine::reflect::Value(std::string("Bobby")));
    EXPECT_EQ(login->titleText, "Bobby");
    // The first login object still has Bobby selected, so a new one is needed to log in with
    // nobody chosen.
    auto* fresh = world.Create("Fresh")->AddComponent<LoginLogic>();
    fresh->LoginStudent();
    world.Steps(5);
    EXPECT_EQ(events, Strings{});
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "No student to select."), 2);
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "No student is selected"), 1);
    EXPECT_TRUE(cloud.Journal().empty());
}

// Two requests follow one another: the first stores the new pass code, the second logs in with it.
TEST_F(LoginFixture, AStudentWithoutAPassCodeSetsItThenLogsIn) {
    cloud.AddStudent(FakeStudent{21, "Dan", ""});
    cloud.AddClass(FakeClass{2, "c2", "Class 2", "K9-MWP", "T", {21}});
    login->SetClassCode("c2");
    login->GetClassStudents();
    ASSERT_TRUE(AwaitList());
    // The three parts are joined without separators, so both bodies below carry "417793".
    LogInAs("Dan", {41, 77, 93});
    EXPECT_EQ(events, (Strings{"studentWithoutPasscodeSelected", "loggedIn"}));
    ASSERT_NE(Session(), nullptr);
    EXPECT_EQ(Session()->StudentID, 21);
    const auto set = cloud.Writes(FakeWriteKind::PassCode);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].path, "/student/21/passcode");
    EXPECT_EQ(set[0].body, R"({"StudentID":21,"PassCode":"417793"})");
    // Exactly one login request is expected, so setting the pass code does not bring a second one.
    const auto logins = cloud.Requests("POST", "/student-session");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].body, R"({"StudentID":21,"CourseCode":"K9-MWP","StudentPassCode":"417793"})");
    // The log names the student by ID and leaves the pass code out.
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Setting password for Student 21"), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Logging in Student 21"), 1);
    EXPECT_TRUE(login->_receivedLoginStatusFromBackend);
}

// The refusal is recognised by its exact sentence. Any other failure counts as trouble with the
// service, and the login then tries the session cached on the device.
TEST_F(LoginFixture, OnlyTheExactRefusalIsWrongInformationAndOtherErrorsTryTheOfflineCache) {
    // The pass code 132435 corresponds to the parts 13, 24 and 35.
    cloud.AddStudent(FakeStudent{31, "Eve", "132435"});
    cloud.AddClass(FakeClass{3, "c3", "Class 3", "K9-MWP", "T", {31}});
    login->SetClassCode("c3");
    login->GetClassStudents();
    ASSERT_TRUE(AwaitList());

    // The last part is one too high, so the service answers with its refusal.
    LogInAs("Eve", {13, 24, 36});
    // The event comes twice: once for the refusal, and once more at the end of the wait. The other
    // failures in these tests close with the same event, after "errorOccurred".
    EXPECT_EQ(events, (Strings{"studentWithPasscodeSelected", "wrongInformation", "wrongInformation"}));
    EXPECT_EQ(login->errorText, LoginLogic::WrongInformationMessage);
    EXPECT_EQ(Session(), nullptr);

    // A good login caches the session for offline use.
    events.clear();
    // This login has to succeed before the next steps, because it fills the cache they rely on.
    LogInAs("Eve", {13, 24, 35});
    EXPECT_EQ(events, (Strings{"studentWithPasscodeSelected", "loggedIn"}));

    // The same sentence with a full stop is not the refusal: the cached session logs in.
    cloud.Fault("POST", "/student-session",
                FakeFault::ErrorObject("InvalidLogin", "Incorrect StudentID, LoginCode, or PassCode."));
    events.clear();
    // These are the parts of the cached login, so the device can accept them although the service
    // returned an error.
    LogInAs("Eve", {13, 24, 35});
    EXPECT_EQ(events, (Strings{"studentWithPasscodeSelected", "loggedIn"}));
    ASSERT_NE(Session(), nullptr);
    EXPECT_EQ(Session()->StudentID, 31);

    // Unreachable and no match in the cache: the error is reported.
    cloud.SetRefusing(true);
    events.clear();
    // The parts differ from the cached login, so the cache may not let them in, reachable service
    // or not.
    LogInAs("Eve", {1, 1, 1});
    EXPECT_EQ(events, (Strings{"studentWithPasscodeSelected", "errorOccurred", "wrongInformation"}));
    EXPECT_FALSE(login->errorText.empty());
    // The session from the login before is gone too, so a failed attempt does not leave the
    // previous student logged in.
    EXPECT_EQ(Session(), nullptr);
}

// The first of the two requests fails here. The login must then stop without sending the second,
// and the wait must still come to an end.
TEST_F(LoginFixture, ThePassCodeSetFailingEndsTheWait) {
    cloud.AddStudent(FakeStudent{41, "Fay", ""});
    cloud.AddClass(FakeClass{4, "c4", "Class 4", "K9-MWP", "T", {41}});
    login->SetClassCode("c4");
    login->GetClassStudents();
    ASSERT_TRUE(AwaitList());
    // The spinner starts hidden, so finding it hidden at the end means that the wait has switched
    // it off again or never left it on.
    engine::SceneObject* spinner = world.Create("Spinner");
    spinner->SetActive(false);
    login->loadingSpinner = spinner;
    cloud.Fault("POST", "/student/41/passcode", FakeFault::HttpError(500, "down"));
    // LogInAs also calls CheckLogin, the part that waits, so this would run out if the failure
    // were not passed on.
    LogInAs("Fay", {1, 2, 3});
    EXPECT_EQ(events, (Strings{"studentWithoutPasscodeSelected", "errorOccurred", "wrongInformation"}));
    EXPECT_FALSE(spinner->ActiveSelf());
    EXPECT_TRUE(cloud.Requests("POST", "/student-session").empty());
}

// Signing in and fetching the list are two requests, and each can fail by itself. The steps below
// separate an unreachable service, an empty list and a wrong password, as each treats the stored
// list differently.
TEST_F(LoginFixture, TheParentPathUsesTheBareTokenAndKeepsTheLastList) {
    cloud.AddStudent(FakeStudent{51, "Gus", "515151"});
    // The last value is the parent's students: Pat has one, Nil has none.
    cloud.AddAccount(FakeAccount{1, "Pat", "pat@example.org", "Pa55word-parent", "Parent", true, {51}});
    cloud.AddAccount(FakeAccount{2, "Nil", "nil@example.org", "Pa55word-nil", "Parent", true, {}});
    login->SetParentEmail("pat@example.org");
    login->SetParentPassword("Pa55word-parent");
    login->GetParentStudents();
    ASSERT_TRUE(AwaitList());
    EXPECT_EQ(events, Strings{});
    EXPECT_EQ(Names(), Strings{"Gus"});
    // The title is made from the account's name, not from the e-mail address.
    EXPECT_EQ(login->titleText, "Pat's students");
    EXPECT_TRUE(login->_studentListIsParents);
    const auto lists = cloud.Requests("GET", "/parent/students");
    ASSERT_EQ(lists.size(), 1u);
    const std::string token = lists[0].Header("Authorization");
    EXPECT_FALSE(token.empty());
    // Searching backwards from position 0 can match only at the start, so npos means that the
    // header does not begin with "Bearer".
    EXPECT_EQ(token.rfind("Bearer", 0), std::string::npos);
    EXPECT_EQ(ZestLib::AccountSessionManager::Instance()->Session(), nullptr)
        << "the token is not kept as a session";

    // Unreachable: no token, so no list request, and the stored list shows.
    cloud.SetRefusing(true);
    login->GetParentStudents();
    ASSERT_TRUE(AwaitList());
    EXPECT_EQ(events, Strings{});
    EXPECT_EQ(Names(), Strings{"Gus"});
    // The count is still the one from the first step, since without a token there is nothing to
    // ask for the list with.
    EXPECT_EQ(cloud.Requests("GET", "/parent/students").size(), 1u);

    // A list without students shows the stored one when there is one...
    cloud.SetRefusing(false);
    // The list is stored under "ParentStudents_" and the e-mail address, so copying Pat's entry
    // gives Nil a stored list without a request.
    engine::Preferences::SetString("ParentStudents_nil@example.org",
                                   engine::Preferences::GetString("ParentStudents_pat@example.org"));
    login->SetParentEmail("nil@example.org");
    login->SetParentPassword("Pa55word-nil");
    login->GetParentStudents();
    ASSERT_TRUE(AwaitList());
    EXPECT_EQ(events, Strings{});
    EXPECT_EQ(Names(), Strings{"Gus"});
    // ...and refuses the credentials when there is none.
    engine::Preferences::DeleteKey("ParentStudents_nil@example.org");
    login->GetParentStudents();
    ASSERT_TRUE(AwaitList());
    // The sign-in itself worked, yet an account with neither current nor stored students is
    // treated as wrong credentials.
    EXPECT_EQ(events, Strings{"invalidParentCredentials"});
    EXPECT_FALSE(login->Students().has_value());

    // A wrong password is refused without a list request.
    events.clear();
    // Several list requests have been sent by now, so the check is made against this count and not
    // against a fixed number.
    const std::size_t before = cloud.Requests("GET", "/parent/students").size();
    login->SetParentEmail("pat@example.org");
    login->SetParentPassword("wrong-Pa55");
    login->GetParentStudents();
    ASSERT_TRUE(AwaitList());
    // Pat still has a stored list, but a wrong password is an answer from the service, and the
    // stored list is not shown for it.
    EXPECT_EQ(events, Strings{"invalidParentCredentials"});
    EXPECT_EQ(cloud.Requests("GET", "/parent/students").size(), before);

    // Unreachable with no stored list: the error is reported.
    events.clear();
    cloud.SetRefusing(true);
    login->SetParentEmail("new@example.org");
    // The address is new, so it has no stored list. The wrong password set above does not matter,
    // because the service is not there to judge it.
    login->GetParentStudents();
    ASSERT_TRUE(AwaitList());
    EXPECT_EQ(events, Strings{"errorOccurred"});
}

// The test goes through a parent sign-in and a student login so that each kind of secret has been
// used, then searches the saved file and the log for them.
TEST_F(LoginFixture, NoSecretIsLoggedOrStoredInClear) {
    cloud.AddStudent(FakeStudent{61, "Hal", "616263"});
    cloud.AddAccount(FakeAccount{3, "Par", "par@example.org", "Pa55word-secret", "Parent", true, {61}});
    login->SetParentEmail("par@example.org");
    login->SetParentPassword("Pa55word-secret");
    EXPECT_EQ(login->parentPassword(), "Pa55word-secret");
    // The getter above returns the password, while the preference behind it must not contain even
    // its first part.
    EXPECT_EQ(engine::Preferences::GetString("ParentPassword").find("Pa55word"), std::string::npos);
    login->GetParentStudents();
    ASSERT_TRUE(AwaitList());
    LogInAs("Hal", {61, 62, 63});
    // The login has to have worked, or the student's secrets would never have been in use and
    // their absence would prove nothing.
    ASSERT_EQ(events.back(), "loggedIn");
    // The search below reads the file on disk, so the preferences must be written out first.
    ASSERT_TRUE(engine::Preferences::Save());
    const std::string file = engine::Files::ReadText(engine::Preferences::FilePath()).value_or("");
    // In an empty or missing file no secret can be found, and the checks would pass without having
    // looked at anything.
    ASSERT_FALSE(file.empty());
    const auto secrets = cloud.Secrets();
    EXPECT_EQ(secrets.size(), 4u); // the password, the account token, the pass code and the student token
    for (const std::string& secret : secrets) {
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
        // The whole log since the start of the test is searched, so messages from both logins are
        // covered.
        for (const auto& entry : world.Log())
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
    }
    // A stored password that does not open reads as empty, so the parent screen is not prefilled.
    engine::Preferences::SetString("ParentPassword", "v1:AAAA");
    EXPECT_EQ(login->parentPassword(), "");
}

// The state builds up from step to step and is not reset, so each step also shows which screen
// wins over the ones before it: parent credentials over a class code, and a running session over
// both.
TEST_F(LoginFixture, InitializeChoosesTheFirstScreen) {
    login->Initialize();
    EXPECT_EQ(events, Strings{"onChooseLoginType"});
    login->SetClassCode("x");
    events.clear();
    login->Initialize();
    EXPECT_EQ(events, Strings{"onClassCodePrefilled"});
    // The class code is still set, and an address alone does not displace it.
    login->SetParentEmail("a@b.c");
    events.clear();
    login->Initialize();
    EXPECT_EQ(events, Strings{"onClassCodePrefilled"}) << "a password is needed too";
    login->SetParentPassword("pw");
    events.clear();
    login->Initialize();
    EXPECT_EQ(events, Strings{"onParentCredentialsPrefilled"});
    // The class code and the parent's credentials are still stored, but with a session there is no
    // screen left to choose.
    ZestLib::StudentSessionManager::Instance()->CreateDemoSession("Bobby", "demo");
    events.clear();
    login->Initialize();
    EXPECT_EQ(events, Strings{"loggedIn"});
    auto teacher = std::make_shared<ZestLib::AccountSession>();
    teacher->RoleCode = "Teacher";
    // The ending lies an hour ahead, so the session is a current one.
    teacher->Expiration = WireTime::Now() + std::chrono::hours(1);
    ZestLib::AccountSessionManager::Instance()->SetFromSession(teacher);
    events.clear();
    login->Initialize();
    // The demo session is still there, so both events come, the teacher's first.
    EXPECT_EQ(events, (Strings{"onTeacherOrAdminLoggedIn", "loggedIn"}));
    // This is a copy, so the teacher's session is not changed through the shared pointer, and the
    // two differ only in their role.
    auto parent = std::make_shared<ZestLib::AccountSession>(*teacher);
    parent->RoleCode = "Parent";
    ZestLib::AccountSessionManager::Instance()->SetFromSession(parent);
    events.clear();
    login->Initialize();
    EXPECT_EQ(events, Strings{"loggedIn"}) << "a parent's session is not a teacher's";
}

// With no password set, even empty text is refused; otherwise an empty entry would equal the empty
// setting and open the menu.
TEST_F(LoginFixture, TheTeacherMenuPasswordIsASettingAndNoneMatchesNothing) {
    login->TeacherMenu("");
    login->TeacherMenu("abcdef");
    EXPECT_EQ(events, (Strings{"wrongTeacherMenuPassword", "wrongTeacherMenuPassword"}));
    SetSetting("teacherMenu", "password", "qwerty");
    events.clear();
    // The comparison respects case.
    login->TeacherMenu("QWERTY");
    EXPECT_EQ(events, Strings{"wrongTeacherMenuPassword"});
    events.clear();
    login->TeacherMenu("qwerty");
    // Success raises none of the recorded events, so the toast counted below is what shows it.
    EXPECT_EQ(events, Strings{});
    world.Steps(2);
    int shown = 0;
    // Other toasts may be there, so only those with this text are counted, and one whose text is
    // unset is passed over.
    for (auto* toast : world->FindObjectsOfType<ZestLib::Toast>())
        if (auto* text = toast->text.Get(); text && text->GetText() == LoginLogic::TeacherMenuToast) ++shown;
    EXPECT_EQ(shown, 1);
}

// The same login runs twice with the delay switched on. Only the developer build may hold back the
// request.
TEST_F(LoginFixture, ASimulatedSlowLoginWaitsOnlyInADeveloperBuild) {
    cloud.AddStudent(FakeStudent{71, "Ivy", "111"});
    cloud.AddClass(FakeClass{7, "c7", "Class 7", "K9-MWP", "T", {71}});
    login->SetClassCode("c7");
    login->GetClassStudents();
    ASSERT_TRUE(AwaitList());
    login->simulateSlowLogin = true;
    // The count is read anew at each call, so the same helper serves before, during and after the
    // wait.
    auto logins = [&] { return cloud.Requests("POST", "/student-session").size(); };
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer build" : "release build");
        // The facts are copied and put back with one field changed, so the rest of the platform
        // description stays as it was.
        engine::PlatformFacts facts = engine::Platform::Facts();
        facts.developerBuild = developer;
        engine::Platform::SetFacts(facts);
        const std::size_t before = logins();
        // No parts are entered: the test counts requests and needs only some answer from the
        // service, whether or not it lets Ivy in.
        login->SelectStudent(*Find("Ivy"));
        login->LoginStudent();
        if (developer) {
            // At 60 frames a second these 180 frames are three seconds.
            world.Steps(3 * 60); // three seconds of game time: still waiting
            EXPECT_EQ(logins(), before);
        }
        // The flag was set by the first round, so a new login has to clear it. If it did not, this
        // wait would end at once in the second round and the count below would be one short.
        ASSERT_TRUE(world.StepUntil([&] { return login->_receivedLoginStatusFromBackend; }));
        EXPECT_EQ(logins(), before + 1);
    }
}
