// The teacher login: the demo account, the account session, and the offline cache.
#include "shell/teacher/TeacherMenuLogin.h"

#include "learning/session/AccountSessionManager.h"
#include "learning/session/OfflineTeacherMenuLoginManager.h"
#include "learning/wire/WireTime.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"

#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include "shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using testing_support::FakeAccount;
using testing_support::FakeFault;
using ZestLib::TeacherMenuLogin;

namespace {

// Drives the teacher login component against a fake cloud and records its success and failure
// events in order, so a test sees both which one came and that no second one followed. The tests
// go through LogIn, which fills the two input fields, starts the attempt and steps the world until
// an event arrives. They then look at the events, the number of login requests, the account
// session or the error message. The cases differ in where the answer comes from: the demo
// settings, the service or the offline cache.
class TeacherLogin : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    testing_support::FakeCloud cloud;
    TeacherMenuLogin* login = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        cloud.PointAppAtMe();
        cloud.AddAccount(FakeAccount{5, "Ms K", "k@school.test", "right", "Teacher", true, {}});
        engine::SceneObject* o = world.Create("Teacher Login");
        login = o->AddComponent<TeacherMenuLogin>();
        login->email = world.Create("Email", o)->AddComponent<engine::InputField>();
        login->password = world.Create("Password", o)->AddComponent<engine::InputField>();
        login->onLoginSuccess.AddListener([this] { events.push_back("success"); });
        login->onLoginFailure.AddListener([this] { events.push_back("failure"); });
        world.Step();
    }
    /// Logs in and steps until an event came, then a few frames more (a second event would show).
    void LogIn(const std::string& email, const std::string& password) {
        // Cleared first because the wait below ends once the list is not empty: an event left from
        // an earlier LogIn would stop it before this attempt had an answer.
        events.clear();
        login->email->SetText(email);
        login->password->SetText(password);
        login->AttemptLogin();
        world.StepUntil([&] { return !events.empty(); });
        world.Steps(5);
    }
    // Runs on over several LogIn calls in one test, since LogIn clears the events but not the
    // cloud's requests.
    std::size_t Posts() const { return cloud.Requests("POST", "/account-session").size(); }
    std::shared_ptr<ZestLib::AccountSession> Account() { return ZestLib::AccountSessionManager::Instance()->Session(); }
};

TEST_F(TeacherLogin, TheDemoAccountSendsNothingAndLastsADay) {
    SetSetting("teacherMenu", "demoEmail", "demo@school.test");
    SetSetting("teacherMenu", "demoPassword", "abcd");
    LogIn("demo@school.test", "abcd");
    EXPECT_EQ(events, (std::vector<std::string>{"success"}));
    EXPECT_EQ(Posts(), 0u);
    ASSERT_NE(Account(), nullptr);
    EXPECT_EQ(Account()->Name, "Demo User");
    EXPECT_EQ(Account()->RoleCode, "Demo");
    // The session was stamped before this line reads the clock, so what is left can reach 24 hours
    // but not pass it.
    const auto left = Account()->Expiration - ZestLib::WireTime::Now();
    EXPECT_GT(left, std::chrono::hours(23));
    EXPECT_LE(left, std::chrono::hours(24));

    // Letter case counts: this one goes to the service (which refuses it).
    LogIn("demo@school.test", "ABCD");
    EXPECT_EQ(Posts(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"failure"}));
}

TEST_F(TeacherLogin, AnUnsetDemoAccountMatchesNothing) {
    // Empty fields would equal demo settings that read as empty text. The single post shows that
    // the pair went to the service instead of matching the demo account.
    LogIn("", "");
    EXPECT_EQ(Posts(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"failure"}));
}

TEST_F(TeacherLogin, TheServiceLogsInAndCachesWithoutThePassword) {
    LogIn("k@school.test", "right");
    EXPECT_EQ(events, (std::vector<std::string>{"success"}));
    ASSERT_NE(Account(), nullptr);
    EXPECT_EQ(Account()->Name, "Ms K");
    const auto cached = ZestLib::OfflineTeacherMenuLoginManager::TryGetFromCache("k@school.test");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->PasswordHash.find("right"), std::string::npos);
    for (const auto& entry : world.Log())
        for (const auto& secret : cloud.Secrets()) EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
}

TEST_F(TeacherLogin, OnlyFailuresOtherThanWrongCredentialsTryTheCache) {
    // The cached password "old" differs from the service's "right", so the outcome shows which of
    // the two was asked.
    ZestLib::OfflineTeacherMenuLoginManager::CacheAccountSession("k@school.test", "old");
    // The service says the pair is wrong: the cache, which knows it, is not asked.
    LogIn("k@school.test", "old");
    EXPECT_EQ(events, (std::vector<std::string>{"failure"}));
    EXPECT_EQ(login->errorMessage, TeacherMenuLogin::WrongCredentialsMessage);

    // A 500 says nothing about the pair, so the login turns to the cache, where "old" matches. The
    // fault still holds for the "guess" login below.
    cloud.Fault("POST", "/account-session", FakeFault::HttpError(500, "down"));
    LogIn("k@school.test", "old");
    EXPECT_EQ(events, (std::vector<std::string>{"success"}));
    EXPECT_EQ(Account(), nullptr) << "the cache makes no session";

    LogIn("k@school.test", "guess");
    EXPECT_EQ(events, (std::vector<std::string>{"failure"}));
    EXPECT_FALSE(login->errorMessage.empty());
    // The service gave no verdict on this pair, so the message must not claim that the credentials
    // are wrong.
    EXPECT_NE(login->errorMessage, TeacherMenuLogin::WrongCredentialsMessage);
    world.ClearLog();
}

} // namespace
