// Reading an activity unit's encounter results back from the cloud service, over loopback HTTP.
#include "learning/encounters/EncounterResults.h"

#include "engine/core/SceneObject.h"
#include "engine/storage/Settings.h"
#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSessionManager.h"
#include "support/TestServer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ZestLib;
using testing_support::TestReply;
using testing_support::TestServer;
using testing_support::TestWorld;

namespace {

// Written in capitals on purpose: the queries expected below carry it in lower case, which shows
// that the text sent comes from the parsed value.
const Guid kActivity = *Guid::Parse("A1000000-0000-0000-0000-0000000000AA");
// The path as the server sees it. ByActivityUnitPath returns its path without the leading
// "/uslive".
constexpr const char* kRoute = "/uslive/encounter/progress/by-activity-unit";

class EncounterResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both regions name the same test server, so the requests arrive there whichever of the
        // two is in force.
        engine::Settings::Use({{"region", {{"global", {{"apiHost", server.Url()}}}, {"china", {{"apiHost", server.Url()}}}}}});
        host = tw.Create("Host")->AddComponent<engine::Behaviour>();
    }

    // Makes a session current directly, without a login request, so the server's journal holds
    // only the read under test.
    void LogIn(std::string token) {
        auto session = std::make_shared<StudentSession>();
        session->Token = std::move(token);
        session->StudentID = 7;
        session->SessionID = GuidUtility::NewGuid();
        StudentSessionManager::Instance()->SetFromSession(session);
    }

    // Exactly one of the two members is expected to be filled: the list on success, the text on
    // failure. An empty list still counts as done, because the optional itself is set.
    struct Outcome {
        std::optional<std::vector<CompleteEncounter>> encounters;
        std::optional<std::string> error;
        bool Done() const { return encounters || error; }
    };
    // Runs the read as a routine on the host and steps the world until a callback has fired. The
    // callbacks share ownership of the outcome, so one that fires after Read has given up still
    // writes into a living object.
    Outcome Read(int unit, std::optional<float> result) {
        auto outcome = std::make_shared<Outcome>();
        host->StartRoutine(EncounterResults::InternalGetCompleteEncountersByActivityUnit(
            kActivity, unit, result, [outcome](const std::string& e) { outcome->error = e; },
            [outcome](const std::vector<CompleteEncounter>& list) { outcome->encounters = list; }));
        // This check does not stop the test. After a time-out the returned outcome has neither
        // member set, and the ASSERT in the calling test ends it.
        EXPECT_TRUE(tw.StepUntil([&] { return outcome->Done(); }));
        return *outcome;
    }

    // Members are destroyed in reverse order, so the server goes before the world.
    TestWorld tw;
    TestServer server;
    engine::Behaviour* host = nullptr;
};

TEST_F(EncounterResultsTest, TheUnitsResultsArriveWithTheStudentsTokenWhateverTheOfflineMark) {
    LogIn("student-token");
    ServiceManager::NetworkFailure("down");
    // The first ID comes in capitals and the second Result as a bare integer; both must still read
    // as a Guid and a float.
    server.Script("GET", kRoute, {TestReply::Json(200, R"([{"Result":1.0,"EncounterID":"E1000000-0000-0000-0000-000000000001"},
                                                         {"Result":0,"EncounterID":"e2000000-0000-0000-0000-000000000002"}])")});
    const Outcome o = Read(3, 1.0f);
    ASSERT_TRUE(o.encounters) << o.error.value_or("");
    ASSERT_EQ(o.encounters->size(), 2u);
    EXPECT_EQ((*o.encounters)[0].Result, 1.0f);
    EXPECT_EQ((*o.encounters)[0].EncounterID, *Guid::Parse("e1000000-0000-0000-0000-000000000001"));
    EXPECT_EQ((*o.encounters)[1].Result, 0.0f);

    const auto journal = server.Journal();
    ASSERT_EQ(journal.size(), 1u);
    // The float 1.0f is written as "1", without a decimal part.
    EXPECT_EQ(journal[0].query, "activityId=a1000000-0000-0000-0000-0000000000aa&unitNumber=3&result=1");
    EXPECT_EQ(journal[0].Header("Authorization"), "Bearer student-token");
}

TEST_F(EncounterResultsTest, WithoutAResultTheQueryAsksForEveryResult) {
    server.Script("GET", kRoute, {TestReply::Json(200, "[]")});
    const Outcome o = Read(2, std::nullopt);
    ASSERT_TRUE(o.encounters);
    EXPECT_TRUE(o.encounters->empty());
    EXPECT_EQ(server.Journal().at(0).query, "activityId=a1000000-0000-0000-0000-0000000000aa&unitNumber=2");
    // The path builder is checked directly here: a fraction keeps its digits, so 0.5f becomes
    // "0.5".
    EXPECT_EQ(EncounterResults::ByActivityUnitPath(kActivity, 1, 0.5f),
              "/encounter/progress/by-activity-unit?activityId=a1000000-0000-0000-0000-0000000000aa&unitNumber=1&result=0.5");
}

TEST_F(EncounterResultsTest, FailedReadsAndRepliesThatAreNotResultsReachTheErrorCallback) {
    struct Case {
        const char* name;
        TestReply reply;
        const char* error;
    };
    // The first four replies have status 200, so it is the body alone that makes the read fail.
    const Case cases[] = {
        {"not JSON", TestReply::Text(200, "<html>busy</html>"), "could not be read"},
        {"an object", TestReply::Json(200, R"({"Result":1})"), "not an array"},
        {"an array of numbers", TestReply::Json(200, "[1, 0]"), "not an object"},
        {"a member of the wrong kind", TestReply::Json(200, R"([{"Result":"high"}])"), "could not be read"},
        {"the error object", TestReply::ErrorObject("Auth", "Incorrect SessionID"), "Incorrect SessionID"},
        {"an HTTP error", TestReply::Json(503, "down"), "503"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("GET", kRoute, {c.reply});
        const Outcome o = Read(1, std::nullopt);
        EXPECT_FALSE(o.encounters);
        ASSERT_TRUE(o.error);
        // Only a part of the message is compared, so its wording around that part may change.
        EXPECT_NE(o.error->find(c.error), std::string::npos) << *o.error;
    }
}

} // namespace
