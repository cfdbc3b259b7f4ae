// The service facade against the fake cloud service: addresses, authorised and typed reads, the offline mark.
#include "learning/service/CommunicationReader.h"
#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSessionManager.h"

#include "engine/storage/Preferences.h"
#include "ServiceFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

using namespace ZestLib;
using testing_support::FakeCloud;
using testing_support::FakeFault;

namespace {

// Drives the static ServiceManager facade against a fake cloud service and checks which requests
// arrive, what the callbacks receive and when the offline mark is set. LogIn makes a session of
// student 7 current; Read issues one request and normally steps the world until a callback has
// fired, after which the fake's journal shows what was sent. The offline mark is shared by the
// calls of a test: a failed read sets it, a later success clears it, and while it stands reads and
// immediate writes are refused unsent. A test that goes on reading after a failure therefore has
// to clear the mark or outlast it.
constexpr const char* kArtifact = "5b1c0e9a-3f7d-4c3e-9a51-0d6f2b8e4a10";
/// The service takes an artifact only with the time it was made.
constexpr const char* kArtifactPostQuery = "?dateGenerated=%2212%2F26%2F2026%2010%3A00%3A00%20AM%22";

struct Outcome {
    std::optional<std::string> success, error;
    // Tests presence, not content: an empty reply text still counts as an answer, so a wait on
    // Done cannot hang on an empty body.
    bool Done() const { return success || error; }
};

class ServiceManagerTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // LogIn and the artifact calls name student 7, so the student has to exist at the fake
        // before a test body runs.
        cloud.AddStudent({7, "Ana", "251"});
    }

    /// A current session for student 7 with a token the fake issued, expiring at the given offset from now.
    std::string LogIn(std::chrono::minutes expiresIn = std::chrono::minutes(60)) {
        auto session = std::make_shared<StudentSession>();
        session->Token = FakeCloud::TokenOf(cloud.LoginStudent(7));
        session->StudentID = 7;
        // The token comes from the fake's own login but the expiry is set here, so the two can
        // disagree: with -1 minute the app sees an expired session while the fake still accepts
        // its token.
        session->Expiration = WireTime::Now() + expiresIn;
        StudentSessionManager::Instance()->SetFromSession(session);
        return *session->Token;
    }

    Outcome Read(const std::string& relativeUrl, bool requireAuth, bool wait = true) {
        // Shared with both callbacks so that it outlives this call; with wait false, Read returns
        // at once and a late callback would otherwise write into a dead local.
        auto o = std::make_shared<Outcome>();
        ServiceManager::Read(
            relativeUrl, [o](const std::string& t) { o->success = t; }, [o](const std::string& t) { o->error = t; }, requireAuth);
        // With wait false the returned copy holds only what was reported during the call itself,
        // which is how the tests show that a refusal comes at once and not after a frame.
        if (wait) {
            EXPECT_TRUE(world.StepUntil([&] { return o->Done(); }));
        }
        return *o;
    }
};

TEST_F(ServiceManagerTest, FullAddressPutsTheStoredBaseBeforeTheRelativeOne) {
    // A relative address with or without its leading slash gives the same result, with one slash
    // after the base.
    EXPECT_EQ(ServiceManager::GetFullUrl("/clients"), cloud.BaseUrl() + "/clients");
    EXPECT_EQ(ServiceManager::GetFullUrl("clients"), cloud.BaseUrl() + "/clients");
    EXPECT_EQ(ServiceManager::Configuration().retrySeconds, 1800);

    struct Case {
        const char* stored;
        std::string urlBase;
        float retrySeconds;
    };
    const Case cases[] = {
        {"", cloud.Host() + "/uslive", 1800},                              // nothing stored: the default
        {R"({"urlBase":"https://elsewhere.test/x"})", "https://elsewhere.test/x", 0}, // missing members read as 0
        {R"({"retrySeconds":60})", "", 60},                                // no urlBase: the region's address
        {R"({"urlBase":5})", cloud.Host() + "/uslive", 1800},             // unreadable: the default
        {"not json", cloud.Host() + "/uslive", 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The stored text is changed behind the facade's back, so ReloadConfiguration must follow
        // before Configuration and GetFullUrl reflect it.
        engine::Preferences::SetString(ServiceManagerConfiguration::Topic, c.stored);
        ServiceManager::ReloadConfiguration();
        EXPECT_EQ(ServiceManager::Configuration().urlBase, c.urlBase);
        EXPECT_EQ(ServiceManager::Configuration().retrySeconds, c.retrySeconds);
        // An empty urlBase stays empty in the configuration and is replaced only when an address
        // is built: for {"retrySeconds":60}, "artifact/1" becomes the host plus
        // "/uslive/artifact/1".
        const std::string base = c.urlBase.empty() ? cloud.Host() + "/uslive" : c.urlBase;
        EXPECT_EQ(ServiceManager::GetFullUrl("artifact/1"), base + "/artifact/1");
    }

    // Configuration returns the live object, so assigning to it changes the settings in use, and
    // SaveConfiguration writes them out. The middle value is a float and is stored as 90.0, while
    // the timeout stays the integer 15.
    ServiceManager::Configuration() = {"https://saved.test", 90, 15};
    ServiceManager::SaveConfiguration();
    EXPECT_EQ(engine::Json::parse(engine::Preferences::GetString(ServiceManagerConfiguration::Topic)).dump(),
              R"({"urlBase":"https://saved.test","retrySeconds":90.0,"timeout":15})");
}

TEST_F(ServiceManagerTest, AuthorisedReadsCarryTheBearerTokenAndNeedALiveSession) {
    // Stored before the refused reads, so their errors cannot come from an absent artifact.
    cloud.SetArtifact(7, kArtifact, "\"stored\"");

    // Nobody logged in, then an expired session: refused before anything is sent, and not marked offline.
    EXPECT_EQ(Read("/artifact/" + std::string(kArtifact), true, false).error, "Must be logged in to retrieve value");
    // A session is present this time, so the same refusal shows that its expiry is looked at too.
    LogIn(std::chrono::minutes(-1));
    EXPECT_EQ(Read("/artifact/" + std::string(kArtifact), true, false).error, "Must be logged in to retrieve value");
    EXPECT_EQ(cloud.Journal().size(), 0u);
    EXPECT_FALSE(ServiceManager::IsOffline());

    // Without requireAuth the read goes out, without the header.
    Outcome open = Read("/clients", false);
    EXPECT_TRUE(open.success);
    ASSERT_EQ(cloud.Journal().size(), 1u);
    EXPECT_FALSE(cloud.Journal()[0].HasHeader("Authorization"));

    const std::string token = LogIn();
    Outcome read = Read("artifact/" + std::string(kArtifact), true);
    EXPECT_EQ(read.success, "\"stored\"");
    auto sent = cloud.Requests("GET", "/artifact/" + std::string(kArtifact));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("Authorization"), "Bearer " + token);
}

TEST_F(ServiceManagerTest, AFailedReadMarksTheServiceOfflineForRetrySecondsOfGameClock) {
    // The last argument limits the fault to one request; the read at the end of the test gets the
    // ordinary reply.
    cloud.Fault("GET", "/clients", FakeFault::HttpError(503, "busy"), 1);
    // Moves the clock 7.5 s away from zero, so that a mark left at zero could not pass for the
    // time of the failure.
    world.Steps(30, 0.25);
    const double failedAt = engine::Time::TimeSinceStart();
    Outcome failed = Read("/clients", false);
    EXPECT_EQ(failed.error, "HTTP/1.1 503 Service Unavailable: busy");
    ASSERT_TRUE(ServiceManager::IsOffline());
    const double since = *ServiceManager::OfflineSince();
    EXPECT_GE(since, failedAt);

    // Meanwhile nothing is sent; the error names the time of the failure.
    const std::size_t sent = cloud.Journal().size();
    Outcome refused = Read("/clients", false, false);
    EXPECT_EQ(refused.error, "Offline since " + engine::FormatNumber(since, true));
    std::optional<std::string> immediate;
    // The local is captured by reference and checked without stepping, which works because a
    // refused immediate write calls its error handler before it returns.
    ServiceManager::WriteImmediate("/lab/command", "{}", nullptr, [&](const std::string& t) { immediate = t; });
    EXPECT_EQ(immediate, refused.error);

    // The window is game clock: it does not pass while paused.
    engine::Time::SetTimeScale(0);
    // At normal speed these frames would add about 33 s. If the window counted them, it would
    // close that much early and the assertion in the loop below would fail.
    world.Steps(100, 1.0 / 3);
    engine::Time::SetTimeScale(1);
    // Runs close to the 1800 s limit but not over it: the last step starts below 1799.5 and so
    // ends below 1799.84, where the mark must still hold.
    while (engine::Time::TimeSinceStart() - since < 1799.5) {
        world.Step(1.0 / 3);
        ASSERT_TRUE(ServiceManager::IsOffline());
    }
    // Three more thirds add one second, which puts the age between 1800.5 and 1800.84, past the
    // limit. The unchanged journal then shows that the end of the window sends nothing by itself.
    world.Steps(3, 1.0 / 3);
    EXPECT_FALSE(ServiceManager::IsOffline());
    EXPECT_EQ(cloud.Journal().size(), sent);

    // Sent again; the success clears the mark.
    EXPECT_TRUE(Read("/clients", false).success);
    EXPECT_FALSE(ServiceManager::OfflineSince());
    EXPECT_EQ(cloud.Journal().size(), sent + 1);
}

TEST_F(ServiceManagerTest, EveryKindOfReadFailureMarksTheServiceOffline) {
    LogIn();
    struct Case {
        const char* name;
        FakeFault fault;
    };
    const Case cases[] = {
        {"error object in a 200", FakeFault::ErrorObject("Boom", "Storage down")},
        {"HTTP error", FakeFault::HttpError(500, "{}")},
        {"dropped connection", FakeFault::DropConnection()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cloud.Fault("GET", "/artifact/*", c.fault, 1);
        EXPECT_TRUE(Read("/artifact/" + std::string(kArtifact), true).error);
        EXPECT_TRUE(ServiceManager::IsOffline());
        // Clears the mark by hand. Without this the next case would be refused unsent, still
        // report an error, and pass without ever meeting its own fault.
        ServiceManager::NetworkSuccess();
    }
    // Comes last because refusing stays switched on, unlike the one-shot faults above. The message
    // ends in ": " since no body follows the transport error.
    cloud.SetRefusing(true);
    EXPECT_EQ(Read("/clients", false).error, "Cannot connect to destination host: ");
    EXPECT_TRUE(ServiceManager::IsOffline());
}

TEST_F(ServiceManagerTest, TypedReadsGiveTheRecordOrAnErrorForAnUnreadableReply) {
    LogIn();
    cloud.SetArtifact(7, kArtifact, R"([{"Result":1.0,"EncounterID":"11111111-2222-4333-8444-555555555555"}])");
    auto read = [&](const std::string& artifact) {
        auto got = std::make_shared<std::optional<std::vector<CompleteEncounter>>>();
        auto error = std::make_shared<std::optional<std::string>>();
        ServiceManager::ReadObject<std::vector<CompleteEncounter>>(
            "/artifact/" + artifact, [got](const std::vector<CompleteEncounter>& v) { *got = v; },
            [error](const std::string& e) { *error = e; }, true);
        EXPECT_TRUE(world.StepUntil([&] { return got->has_value() || error->has_value(); }));
        // Both results are returned, so a caller can check that one callback fired and the other
        // did not.
        return std::make_pair(*got, *error);
    };
    auto [records, none] = read(kArtifact);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ((*records)[0].Result, 1.0f);
    EXPECT_FALSE(none);

    // A cut-off object, a JSON text where a list is expected, and an empty body. All three arrive
    // as successful replies and fail only when converted to records.
    for (const char* reply : {"{\"Result\":", "\"text\"", ""}) {
        SCOPED_TRACE(reply);
        const std::string other = "6b1c0e9a-3f7d-4c3e-9a51-0d6f2b8e4a10";
        cloud.SetArtifact(7, other, reply);
        auto [nothing, error] = read(other);
        EXPECT_FALSE(nothing);
        ASSERT_TRUE(error);
        // Tests the start of the message and leaves the rest open. That every pass gets this error
        // also shows that an unreadable reply sets no offline mark: the next read would otherwise
        // fail with "Offline since".
        EXPECT_EQ(error->rfind("The reply could not be read: ", 0), 0u);
    }
}

TEST_F(ServiceManagerTest, ImmediateWritesCarryTheTokenWithoutAnExpiryCheck) {
    // An authorised read would be refused with this session; the immediate write goes out with its
    // token all the same.
    const std::string token = LogIn(std::chrono::minutes(-1));
    std::optional<std::string> ok;
    ServiceManager::WriteImmediate("lab/command", R"({"LabCode":"L1","Command":"{}"})", [&](const std::string& t) { ok = t; }, nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return ok.has_value(); }));
    auto sent = cloud.Requests("POST", "/lab/command");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("Authorization"), "Bearer " + token);
    EXPECT_EQ(sent[0].body, R"({"LabCode":"L1","Command":"{}"})");
    EXPECT_EQ(sent[0].Header("content-type"), "application/json");

    cloud.Fault("POST", "/lab/command", FakeFault::HttpError(500, "no"));
    std::optional<std::string> failed;
    ServiceManager::WriteImmediate("/lab/command", "{}", nullptr, [&](const std::string& t) { failed = t; });
    // The callback writes to a local by reference, so the test must not return before it has
    // fired.
    ASSERT_TRUE(world.StepUntil([&] { return failed.has_value(); }));
    EXPECT_TRUE(ServiceManager::IsOffline());
}

} // namespace

namespace {

TEST_F(ServiceManagerTest, QueuedWritesIgnoreTheOfflineMark) {
    const std::string token = LogIn();
    // An unrelated read sets the mark first, so the queued write below starts while the service
    // counts as offline.
    cloud.Fault("GET", "/clients", FakeFault::HttpError(500, "down"), 1);
    EXPECT_TRUE(Read("/clients", false).error);
    ASSERT_TRUE(ServiceManager::IsOffline());

    ServiceManager::Write("/artifact/" + std::string(kArtifact) + kArtifactPostQuery, R"({"honey":4})");
    // Write is given no callbacks here, so the artifact appearing at the fake is the sign that the
    // queue has delivered it.
    ASSERT_TRUE(world.StepUntil([&] { return cloud.Artifact(7, kArtifact).has_value(); }));
    EXPECT_EQ(cloud.Artifact(7, kArtifact), R"({"honey":4})");
    auto sent = cloud.Requests("POST", "/artifact/" + std::string(kArtifact));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("Authorization"), "Bearer " + token);
    EXPECT_TRUE(ServiceManager::IsOffline()); // a queued write neither clears nor checks the mark
}

} // namespace
