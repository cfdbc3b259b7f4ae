// The session check against the fake cloud service: which replies end the session and which change nothing.
#include "support/ScopedState.h"
#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include "engine/storage/Folders.h"
#include "foundation/toasts/Toast.h"
#include "learning/session/StudentSessionManager.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ZestLib;
using testing_support::FakeCloud;
using testing_support::FakeFault;

namespace {

// Runs the session manager's check with the service and separates the answers that end the current
// session from those that leave it alone. LogIn takes a login reply from the fake, keeps its token
// and makes the session current; a test then arranges the next answer, and Check starts the
// refresh routine and steps the world until it has stopped. The log and the toasts build up over a
// whole test, so the case table compares log counts with a value taken just before each check.
class SessionCheck : public ::testing::Test {
public: // the case table reaches in through a reference
    SessionCheck() {
        engine::Folders::SetContent(testing_support::SampleContent()); // the toast templates
        cloud.PointAppAtMe();
        cloud.AddStudent({21, "Ana", "251"});
    }

    /// Logs the student in on the fake and makes the reply the current session.
    std::shared_ptr<StudentSession> LogIn() {
        const std::string reply = cloud.LoginStudent(21);
        token = FakeCloud::TokenOf(reply);
        Manager()->SetFromJson(reply);
        return Manager()->Session();
    }
    StudentSessionManager* Manager() { return StudentSessionManager::Instance(); }

    /// Runs one check to its end.
    void Check() {
        const auto handle = Manager()->RefreshSessionExpiration();
        // Waits for the routine to stop and not for a change in the session, because in many cases
        // nothing changes.
        ASSERT_TRUE(world.StepUntil([&] { return !world->Routines().IsRunning(handle); }));
    }

    int Toasts() {
        int n = 0;
        for (auto* toast : world->FindObjectsOfType<Toast>())
            if (auto* text = toast->text.Get(); text && text->GetText() == "Session expired") ++n;
        return n;
    }

    testing_support::TestWorld world;
    FakeCloud cloud;
    std::string token;
};

TEST_F(SessionCheck, OnlyTheTwoExpiryAnswersAndAnEarlierExpiryEndTheSession) {
    struct Case {
        const char* name;
        std::function<void(SessionCheck&)> arrange;
        bool expires;
    };
    const auto reply = [](SessionCheck& t, std::chrono::minutes shift) {
        // Starts from the current session, so the reply differs from it in the expiry alone.
        engine::Json session = *t.Manager()->Session();
        // The shift counts from now, not from the session's own expiry: -5 gives a time already
        // past, +5 one still ahead.
        session["Expiration"] = WireTime::FormatUtc(WireTime::Now() + shift);
        // With status 200 the fault serves as a way to send this exact body in place of the fake's
        // own answer.
        t.cloud.Fault("GET", "/student-session", FakeFault::HttpError(200, session.dump()));
    };
    // A reply of null ends the session as well, while a body that cannot be parsed does not. Other
    // service errors and transport failures leave it alone, so a bad connection does not log a
    // student out.
    const Case cases[] = {
        {"live session", [](SessionCheck&) {}, false},
        {"ended: Incorrect SessionID in a 200", [](SessionCheck& t) { t.cloud.EndSession(t.token); }, true},
        {"expired: IDX12401 in a 401",
         [](SessionCheck& t) { t.cloud.SetSessionExpiration(t.token, std::chrono::system_clock::now() - std::chrono::minutes(1)); },
         true},
        {"reply with an earlier expiry", [&](SessionCheck& t) { reply(t, std::chrono::minutes(-5)); }, true},
        {"reply with a later expiry", [&](SessionCheck& t) { reply(t, std::chrono::minutes(5)); }, false},
        {"reply null", [](SessionCheck& t) { t.cloud.Fault("GET", "/student-session", FakeFault::HttpError(200, "null")); }, true},
        {"reply not JSON", [](SessionCheck& t) { t.cloud.Fault("GET", "/student-session", FakeFault::HttpError(200, "{oops")); }, false},
        {"other error object",
         [](SessionCheck& t) { t.cloud.Fault("GET", "/student-session", FakeFault::ErrorObject("Busy", "Try again later")); }, false},
        {"server error", [](SessionCheck& t) { t.cloud.Fault("GET", "/student-session", FakeFault::HttpError(503, "down")); }, false},
        {"dropped connection", [](SessionCheck& t) { t.cloud.Fault("GET", "/student-session", FakeFault::DropConnection()); }, false},
        {"refused", [](SessionCheck& t) { t.cloud.SetRefusing(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case arranged, so that a leftover fault or refusal cannot
        // answer this case's check.
        cloud.ClearFaults();
        cloud.SetRefusing(false);
        // Each case needs a new login, since a session that one case ended would still be expired
        // in the next.
        const auto session = LogIn();
        const UtcTime before = session->Expiration;
        const int errors = world.CountLog(engine::LogType::Error, "The session has expired, returning to login.");
        c.arrange(*this);
        Check();
        EXPECT_EQ(Manager()->Session(), session); // never replaced
        EXPECT_EQ(Manager()->IsSessionExpired(), c.expires);
        EXPECT_EQ(world.CountLog(engine::LogType::Error, "The session has expired, returning to login.") - errors, c.expires ? 1 : 0);
        if (c.expires) {
            // Ending a session moves its expiry to 24 hours before now, in the same object; the
            // five seconds allow for the time the test itself takes.
            const auto dayAgo = WireTime::Now() - std::chrono::hours(24);
            EXPECT_LT(std::chrono::abs(session->Expiration - dayAgo), std::chrono::seconds(5));
        } else {
            EXPECT_EQ(session->Expiration, before); // the reply's expiry is not taken over
        }
    }
    // Four of the cases end the session and each logs its own error, yet they share one toast.
    EXPECT_EQ(Toasts(), 1); // the same notice is not repeated within 30 s
}

TEST_F(SessionCheck, SendsTheBareTokenAndLogsNeitherItNorTheReply) {
    LogIn();
    Check();
    const auto checks = cloud.Requests("GET", "/student-session");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].Header("Authorization"), token);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "Refreshing the expiration of the student session."), 1);
    for (const auto& secret : cloud.Secrets())
        for (const auto& line : world.Log()) EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
    // The stored copy is not rewritten by the check.
    cloud.EndSession(token);
    Check();
    ASSERT_TRUE(Manager()->IsSessionExpired());
    // The next Manager call makes a new manager that wakes from the store. It finds an unexpired
    // session there, which shows that the moved expiry was never written.
    world->DestroyImmediate(Manager());
    EXPECT_FALSE(Manager()->IsSessionExpired());
    ASSERT_NE(Manager()->Session(), nullptr);
}

} // namespace
