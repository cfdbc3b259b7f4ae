// No token, password or pass code the cloud service issued or was sent reaches the log, whatever the traffic.
#include "learning/service/ServiceManager.h"
#include "learning/service/ServiceUtility.h"
#include "learning/session/AccountSession.h"
#include "learning/session/AccountSessionManager.h"
#include "learning/session/OfflineStudentLoginManager.h"
#include "learning/session/OfflineTeacherMenuLoginManager.h"
#include "learning/session/StudentSessionManager.h"
#include "foundation/region/RegionManager.h"

#include "ServiceFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace ZestLib;
using Internal::ServiceUtility;
using testing_support::FakeCloud;
using testing_support::FakeFault;

namespace {

constexpr const char* kArtifact = "5b1c0e9a-3f7d-4c3e-9a51-0d6f2b8e4a10";
/// The service takes an artifact only with the time it was made.
constexpr const char* kArtifactPostQuery = "?dateGenerated=%2212%2F26%2F2026%2010%3A00%3A00%20AM%22";

class ServiceLogHygieneTest : public ServiceFixture {
protected:
    /// Sends a built request and judges it as the app's callers do; the reply on success.
    std::optional<std::string> Exchange(engine::WebRequest request, bool replyHoldsToken) {
        std::optional<std::string> success, error;
        request.Send();
        EXPECT_TRUE(world.StepUntil([&] { return request.IsDone(); }));
        ServiceUtility::CheckError(
            request, [&](const std::string& t) { success = t; }, [&](const std::string& t) { error = t; }, {}, replyHoldsToken);
        return success;
    }
    /// Steps until every callback of the service's reads and writes came back.
    void Await(const int& pending) { EXPECT_TRUE(world.StepUntil([&] { return pending == 0; })); }
};

TEST_F(ServiceLogHygieneTest, LoginsSessionChecksReadsAndWritesLogNoSecret) {
    cloud.AddStudent({7, "Ana", "pc-5521-ana"});
    cloud.AddStudent({8, "Ben", ""});
    cloud.AddAccount({20, "Pat", "pat@example.test", "pw-Teacher-8f2", "Teacher", true, {}});
    const std::string url = RegionManager::CloudUrl();

    // Student login, cached for the offline login, then current.
    auto reply = Exchange(ServiceUtility::CreateJsonPostRequest(
                              url + "/student-session",
                              engine::Json{{"StudentID", 7}, {"CourseCode", "K9-MWP"}, {"StudentPassCode", "pc-5521-ana"}}, "POST", true),
                          true);
    ASSERT_TRUE(reply);
    auto session = OfflineStudentLoginManager::DeserializeAndCache(*reply, "pc-5521-ana");
    ASSERT_TRUE(session);
    StudentSessionManager::Instance()->SetFromSession(session);
    // A wrong pass code, and a pass-code change carrying a new one.
    EXPECT_FALSE(Exchange(ServiceUtility::CreateJsonPostRequest(
                              url + "/student-session",
                              engine::Json{{"StudentID", 7}, {"CourseCode", "K9-MWP"}, {"StudentPassCode", "pc-wrong-0"}}, "POST", true),
                          true));
    EXPECT_TRUE(Exchange(ServiceUtility::CreateJsonPostRequest(url + "/student/8/passcode",
                                                               engine::Json{{"StudentID", 8}, {"PassCode", "pc-new-ben-3"}}, "POST", true),
                         false));

    // Teacher login, cached for the offline teacher login.
    auto account = Exchange(ServiceUtility::CreateJsonPostRequest(
                                url + "/account-session", AccountSessionRequest{"pat@example.test", "pw-Teacher-8f2"}, "POST", true),
                            true);
    ASSERT_TRUE(account);
    AccountSessionManager::Instance()->SetFromSession(std::make_shared<AccountSession>(engine::Json::parse(*account).get<AccountSession>()));
    OfflineTeacherMenuLoginManager::CacheAccountSession("pat@example.test", "pw-Teacher-8f2");

    // The session check, still valid; then the offline logins, right and wrong.
    const std::size_t checks = cloud.Requests("GET", "/student-session").size();
    StudentSessionManager::Instance()->RefreshSessionExpiration();
    EXPECT_TRUE(world.StepUntil([&] { return cloud.Requests("GET", "/student-session").size() > checks; }));
    world.Steps(30);
    EXPECT_FALSE(StudentSessionManager::Instance()->IsSessionExpired());
    EXPECT_TRUE(OfflineStudentLoginManager::TryLoginFromCache(7, "pc-5521-ana"));
    EXPECT_FALSE(OfflineStudentLoginManager::TryLoginFromCache(7, "pc-wrong-0"));
    EXPECT_TRUE(OfflineTeacherMenuLoginManager::TryLoginFromCache("pat@example.test", "pw-Teacher-8f2"));

    // Reads and writes with the bearer token: successes, an error object and a refused authorisation.
    int pending = 0;
    auto done = [&](const std::string&) { --pending; };
    cloud.SetArtifact(7, kArtifact, R"({"honey":2})");
    pending = 3;
    ServiceManager::Read("/artifact/" + std::string(kArtifact), done, done, true);
    ServiceManager::WriteImmediate("/artifact/" + std::string(kArtifact) + kArtifactPostQuery, R"({"honey":3})", done, done);
    ServiceManager::ReadObject<engine::Json>("/clients", [&](const engine::Json&) { --pending; }, done, false);
    Await(pending);
    cloud.Fault("GET", "/artifact/*", FakeFault::ErrorObject("Unauthorized", "Token rejected"), 1);
    pending = 1;
    ServiceManager::Read("/artifact/" + std::string(kArtifact), done, done, true);
    Await(pending);
    EXPECT_EQ(cloud.Artifact(7, kArtifact), R"({"honey":3})");
    // A queued write, sent by the write queue with the session's token.
    ServiceManager::WriteObject("/started-activity", engine::Json{{"ID", "9e2d4c1b-7a6f-4b8e-8d3c-2f1e0a9b8c7d"}, {"ActivityID", kArtifact},
                                                                  {"UnitNumber", 1}, {"StartedAt", "2026-12-26T09:00:00Z"}, {"Context", "Sequence"}});
    EXPECT_TRUE(world.StepUntil([&] { return !cloud.Writes(testing_support::FakeWriteKind::StartedActivity).empty(); }));

    // The session ends on the server; the next check says so.
    cloud.EndSession(*session->Token);
    StudentSessionManager::Instance()->RefreshSessionExpiration();
    EXPECT_TRUE(world.StepUntil([] { return StudentSessionManager::Instance()->IsSessionExpired(); }));

    const auto secrets = cloud.Secrets();
    for (const std::string s : {"pc-5521-ana", "pc-wrong-0", "pc-new-ben-3", "pw-Teacher-8f2"})
        EXPECT_NE(std::find(secrets.begin(), secrets.end(), s), secrets.end()) << s;
    EXPECT_GE(secrets.size(), 6u); // the four above and the two tokens issued
    const auto log = world.Log();
    EXPECT_GT(log.size(), 20u);
    for (const auto& line : log)
        for (const auto& secret : secrets) EXPECT_EQ(line.message.find(secret), std::string::npos) << secret << " in: " << line.message;
}

} // namespace
