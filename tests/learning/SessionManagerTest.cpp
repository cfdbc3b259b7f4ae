// Student and account sessions: making current, events, storage across restarts, demo sessions, unreadable entries.
#include "SessionFixture.h"

#include "engine/storage/Preferences.h"
#include "learning/session/AccountSessionManager.h"
#include "learning/session/SessionStore.h"
#include "learning/session/StudentSessionManager.h"

#include <gtest/gtest.h>

using namespace ZestLib;
using session_fixture::SessionWorld;

namespace {

// Covers how student and account sessions become current, which events that raises, what the
// preferences then hold and what a new manager makes of them. A session goes from SetFromSession
// or SetFromJson into a sealed preference entry; Restart then destroys the manager and reloads the
// preferences, so that the next instance wakes from the stored text. World, loopback server and
// demo code come from SessionWorld. Manager pointers taken before a Restart are dead afterwards,
// so tests go on with the one it returns.
class StudentSessions : public SessionWorld, public ::testing::Test {
protected:
    StudentSessionManager* Manager() { return StudentSessionManager::Instance(); }

    /// The manager as the next start of the app finds it: a new one, woken from the store on disk.
    StudentSessionManager* Restart() {
        if (auto* old = Manager()) world->DestroyImmediate(old);
        // Reads the preferences from disk again, so a test that puts in an entry by hand has to
        // call Save before Restart.
        engine::Preferences::Reload();
        return Manager();
    }

    /// Records the events in the order raised, with the session each carried.
    void Record(StudentSessionManager* m) {
        // Only events after this call are recorded, so a test can prepare a session first and keep
        // its events out of the list. Holding the session pointers also keeps replaced sessions
        // alive for comparison.
        m->SessionChanged.Add([this](std::shared_ptr<StudentSession> s) { events.push_back({"SessionChanged", s}); });
        m->LoggedInChanged.Add([this](std::shared_ptr<StudentSession> s) { events.push_back({"LoggedInChanged", s}); });
    }
    std::vector<std::pair<std::string, std::shared_ptr<StudentSession>>> events;
};

TEST_F(StudentSessions, MakingASessionCurrentRaisesBothEventsOnceAndEmptiesTheValues) {
    auto* m = Manager();
    Record(m);
    // Put in beforehand so that the check below can show that a new session empties the values.
    m->Values()["stars"] = engine::reflect::Value(3);
    auto session = Student(12);
    m->SetFromSession(session);
    m->SetFromSession(session); // the same object again changes nothing
    m->SetFromSession(nullptr); // ignored
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "SessionChanged");
    EXPECT_EQ(events[1].first, "LoggedInChanged");
    EXPECT_EQ(events[0].second, session);
    EXPECT_EQ(m->Session(), session);
    EXPECT_TRUE(m->Values().empty());

    events.clear();
    // Logging out raises the same two events as logging in, now with a null session, and removes
    // the stored entry.
    m->ResetSession();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].second, nullptr);
    EXPECT_EQ(m->Session(), nullptr);
    EXPECT_FALSE(engine::Preferences::HasKey(StudentSessionManager::StudentSessionPref));
}

TEST_F(StudentSessions, KeptAcrossRestartsWithProgressAndCheckedWithTheServerAtWake) {
    // Answers the check that the restarted manager sends when it wakes with a stored session.
    server.Script("GET", "/uslive/student-session", {testing_support::TestReply::Json(200, R"({"Token": null})")});
    auto session = Student(12);
    StudentSessionActivity done;
    done.ActivityID = GuidUtility::NewGuid();
    done.UnitNumber = 2;
    done.StartedActivityContext = "Warp";
    done.ResultCode = ActivityResultCode::SKP;
    session->Progress = StudentSessionProgress{"K9-MWP", done.ActivityID, 2, {done}};
    Manager()->SetFromSession(session);
    EXPECT_EQ(server.RequestCount(), 0u); // only a wake checks

    // The entry is sealed: the token is not in the preference file's text.
    EXPECT_EQ(engine::Preferences::GetString("StudentSession").find(*session->Token), std::string::npos);
    // The result code is stored as its number; empty texts as null.
    const auto stored = *SessionStore::Load<engine::Json>("StudentSession", "stored student session");
    EXPECT_EQ(stored["Progress"]["Activities"][0]["ResultCode"], 1);
    EXPECT_TRUE(stored["Progress"]["Activities"][0]["SubResultCode"].is_null());

    auto* reborn = Restart();
    auto loaded = reborn->Session();
    ASSERT_NE(loaded, nullptr);
    // The reloaded session is a different object, so the two are compared through their JSON,
    // progress included.
    EXPECT_EQ(engine::Json(*loaded), engine::Json(*session));
    EXPECT_FALSE(reborn->IsSessionExpired());

    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10), [&] { world.Step(); }));
    const auto request = server.Journal().front();
    EXPECT_EQ(request.Header("Authorization"), session_fixture::kToken); // bare, without "Bearer "
    EXPECT_FALSE(LogHolds(session_fixture::kToken));
}

TEST_F(StudentSessions, AnExpiredStoredSessionIsIgnoredAtWakeAndStaysStored) {
    auto session = Student(3);
    session->Expiration = WireTime::Now() - std::chrono::minutes(1);
    // An expired session is still accepted and stored when set directly; it is the wake that
    // passes it over.
    Manager()->SetFromSession(session);
    EXPECT_TRUE(Manager()->IsSessionExpired());
    auto* reborn = Restart();
    EXPECT_EQ(reborn->Session(), nullptr);
    EXPECT_FALSE(reborn->IsSessionExpired());
    EXPECT_TRUE(engine::Preferences::HasKey("StudentSession"));
    // With no session taken up at the wake there is nothing to check, so no request goes out.
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(StudentSessions, UnreadableStoredEntriesGiveNoSessionAndLeakNothing) {
    const std::string secret = "tok-never-logged";
    // Broken JSON, a list, a bare text, a number member holding a word, an unreadable date and
    // null: each must be rejected whole, even where the token itself could be read.
    for (const std::string& text : std::vector<std::string>{std::string("not json {") + secret, "[1, 2]", "\"" + secret + "\"",
                                   R"({"Token": ")" + secret + R"(", "StudentID": "seven"})",
                                   R"({"Token": ")" + secret + R"(", "Expiration": "someday"})", std::string("null")}) {
        SCOPED_TRACE(text);
        engine::Preferences::SetString("StudentSession", text);
        engine::Preferences::SetString("AccountSession", text);
        ASSERT_TRUE(engine::Preferences::Save());
        auto* m = Restart();
        EXPECT_EQ(m->Session(), nullptr);
        // Student managers are replaced by Restart, but the account manager of the previous pass
        // would live on and never read the new text, so it is destroyed here.
        if (auto* old = AccountSessionManager::Instance()) world->DestroyImmediate(old);
        EXPECT_EQ(AccountSessionManager::Instance()->Session(), nullptr);
        // A login still works afterwards.
        m->SetFromSession(Student(4));
        EXPECT_NE(m->Session(), nullptr);
    }
    // Checked once after all passes, and covers error lines too, where a parser message quoting
    // its input would give the secret away.
    EXPECT_FALSE(LogHolds(secret));
}

TEST_F(StudentSessions, SetFromJsonAnnouncesTheChangeTwiceAndBadTextChangesNothing) {
    auto* m = Manager();
    const auto session = Student(8);
    Record(m);
    ASSERT_TRUE(m->SetFromJson(engine::Json(*session).dump()));
    // Making the session current raises SessionChanged and LoggedInChanged, and SetFromJson then
    // raises SessionChanged once more.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].first, "SessionChanged");
    EXPECT_EQ(m->Session()->StudentID, 8);

    events.clear();
    // One member of the wrong kind is enough to refuse the whole text, leaving the current session
    // in place and raising no event.
    EXPECT_FALSE(m->SetFromJson(R"({"Token": "tok-x", "SessionID": 5})"));
    EXPECT_FALSE(m->SetFromJson("null"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(m->Session()->StudentID, 8);
    EXPECT_FALSE(LogHolds("tok-x"));
}

TEST_F(StudentSessions, DemoSessionsAreRecognisedByTheirTokenInAnyLetterCase) {
    auto* m = Manager();
    struct Case {
        std::optional<std::string> token;
        bool demo;
    };
    // The stored code is "abcd". Letter case is ignored but blanks are not trimmed, a shorter text
    // does not match, and a session without a token is no demo.
    for (const Case& c : {Case{"abcd", true}, Case{"ABCD", true}, Case{"aBcD", true}, Case{"abcd ", false},
                          Case{"abc", false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.token.value_or("(none)"));
        auto session = Student(1);
        session->Token = c.token;
        m->SetFromSession(session);
        EXPECT_EQ(StudentSessionManager::IsGlobalDemoSession(), c.demo);
        EXPECT_EQ(StudentSessionManager::IsDemoSession(), c.demo);
        EXPECT_FALSE(StudentSessionManager::IsChinaSaleDemoSession()); // global build
    }
    m->ResetSession();
    EXPECT_FALSE(StudentSessionManager::IsDemoSession());

    // Without a demo code in the build settings nothing is a demo, not even an empty token.
    engine::Settings::Use({});
    auto blank = Student(1, "");
    m->SetFromSession(blank);
    EXPECT_FALSE(StudentSessionManager::IsDemoSession());
}

TEST_F(StudentSessions, ADemoSessionIsAYearLongSessionOfStudentZeroAndIsStored) {
    auto* m = Manager();
    // Set before recording starts, so the four events below belong to CreateDemoSession alone.
    m->SetFromSession(Student(5));
    Record(m);
    m->CreateDemoSession("Guest", "ABCD");
    auto demo = m->Session();
    ASSERT_NE(demo, nullptr);
    // The token keeps the spelling that was passed in; it is not replaced by the code from the
    // settings.
    EXPECT_EQ(demo->Token, "ABCD");
    EXPECT_EQ(demo->StudentID, StudentSessionManager::DemoStudentID);
    EXPECT_EQ(demo->StudentName, "Guest");
    EXPECT_TRUE(demo->StayLoggedIn);
    EXPECT_FALSE(demo->Progress);
    // Whole hours divided by 24 round down, so 365 days less the moment since creation gives 364;
    // the upper bound leaves room for a leap year.
    const auto days = std::chrono::duration_cast<std::chrono::hours>(demo->Expiration - WireTime::Now()).count() / 24;
    EXPECT_GE(days, 364);
    EXPECT_LE(days, 366);
    EXPECT_TRUE(StudentSessionManager::IsDemoSession());
    // The reset, then the new session.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].second, nullptr);
    EXPECT_EQ(events[3].second, demo);
    EXPECT_EQ(Restart()->Session()->Token, "ABCD");
}

class AccountSessions : public SessionWorld, public ::testing::Test {
protected:
    static std::shared_ptr<AccountSession> Account(std::string role) {
        auto s = std::make_shared<AccountSession>();
        s->Token = "acct-token";
        s->SessionID = GuidUtility::NewGuid();
        s->Expiration = WireTime::Now() + std::chrono::hours(1);
        s->ID = 77;
        s->Email = "t@example.org";
        s->RoleCode = std::move(role);
        return s;
    }
};

TEST_F(AccountSessions, OnlyTheExactRoleParentRaisesTheParentEvent) {
    auto* m = AccountSessionManager::Instance();
    int parent = 0, teacher = 0;
    m->onParentLoggedIn.AddListener([&] { ++parent; });
    m->onTeacherOrAdminLoggedIn.AddListener([&] { ++teacher; });

    auto mum = Account("Parent");
    m->SetFromSession(mum);
    // Setting the same object again must not raise the event a second time, hence the count of
    // one.
    m->SetFromSession(mum);
    EXPECT_EQ(parent, 1);
    EXPECT_TRUE(mum->IsParent());

    // Differs from the parent role only in its first letter, yet raises the teacher-or-admin
    // event.
    auto lower = Account("parent");
    EXPECT_FALSE(lower->IsParent());
    m->SetFromSession(lower);
    EXPECT_EQ(teacher, 1);
    EXPECT_EQ(parent, 1);

    m->ResetSession();
    EXPECT_EQ(m->Session(), nullptr);
    // The sum is still that of the two logins, so a reset raises neither event.
    EXPECT_EQ(parent + teacher, 2);
    EXPECT_FALSE(engine::Preferences::HasKey(AccountSessionManager::AccountSessionPref));
}

TEST_F(AccountSessions, AStoredUnexpiredSessionIsCurrentAfterARestartAndAnExpiredOneIsNot) {
    auto* m = AccountSessionManager::Instance();
    m->SetFromSession(Account("Teacher"));
    world->DestroyImmediate(m);
    engine::Preferences::Reload();
    auto* reborn = AccountSessionManager::Instance();
    ASSERT_NE(reborn->Session(), nullptr);
    EXPECT_EQ(reborn->Session()->ID, 77);
    EXPECT_EQ(reborn->Session()->RoleCode, "Teacher");

    auto old = Account("Teacher");
    // One second past its expiry is enough for the next manager to ignore the stored session.
    old->Expiration = WireTime::Now() - std::chrono::seconds(1);
    reborn->SetFromSession(old);
    world->DestroyImmediate(reborn);
    EXPECT_EQ(AccountSessionManager::Instance()->Session(), nullptr);
}

} // namespace

TEST_F(StudentSessions, AnEntryStoredInTheClearByAnEarlierVersionStillReadsAndIsSealedWhenSaved) {
    auto session = Student(5);
    // Written as plain JSON, without the sealing that the manager applies when it stores a
    // session.
    engine::Preferences::SetString("StudentSession", engine::Json(*session).dump());
    ASSERT_TRUE(engine::Preferences::Save());
    auto* m = Restart();
    ASSERT_NE(m->Session(), nullptr);
    EXPECT_EQ(m->Session()->StudentID, 5);
    // Storing a new session replaces the readable entry with a sealed one; the token can no longer
    // be found in the text, and the next restart still reads student 6 from it.
    m->SetFromSession(Student(6));
    EXPECT_EQ(engine::Preferences::GetString("StudentSession").find(*m->Session()->Token), std::string::npos);
    EXPECT_EQ(Restart()->Session()->StudentID, 6);
}
