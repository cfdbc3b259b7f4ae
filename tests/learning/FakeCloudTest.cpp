// The fake cloud service itself: logins and tokens, stored writes, and scripted faults, over loopback HTTP.
#include "support/FakeCloud.h"
#include "support/TestWorld.h"

#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "engine/web/WebRequest.h"

#include <gtest/gtest.h>

#include <string>

using engine::Json;
using engine::WebRequest;
using testing_support::FakeCloud;
using testing_support::FakeFault;
using testing_support::FakeWriteKind;
using testing_support::TestWorld;

namespace {

// Kept as texts rather than Guids because they are joined into paths and JSON bodies, and compared
// with what the fake stored.
constexpr const char* kActivity = "5b1c0e9a-3f7d-4c3e-9a51-0d6f2b8e4a10";
constexpr const char* kStarted = "9e2d4c1b-7a6f-4b8e-8d3c-2f1e0a9b8c7d";
constexpr const char* kEncounter = "11111111-2222-4333-8444-555555555555";

class FakeCloudTest : public ::testing::Test {
protected:
    TestWorld world;
    FakeCloud cloud;

    void SetUp() override {
        // Ana has a pass code and Ben an empty one, which the login route treats as no valid code
        // at all.
        cloud.AddStudent({7, "Ana", "251"});
        cloud.AddStudent({8, "Ben", ""});
    }

    // Sends one request and steps the world until it is done, so callers can read the answer at
    // once. The authorization text goes out as given: callers add "Bearer " themselves where a
    // route wants it. An empty body sets neither a body nor a content type.
    WebRequest Send(const std::string& method, const std::string& path, const std::string& body = {},
                    const std::string& authorization = {}, int timeout = 5) {
        WebRequest r(method, cloud.BaseUrl() + path);
        if (!body.empty()) r.SetBody(body, "application/json");
        if (!authorization.empty()) r.SetHeader("Authorization", authorization);
        r.SetTimeout(timeout);
        r.Send();
        EXPECT_TRUE(world.StepUntil([&] { return r.IsDone(); }));
        return r;
    }
    // With exceptions turned off, a text that is not JSON gives a discarded value instead of
    // throwing.
    static Json Parse(const WebRequest& r) { return Json::parse(r.Text(), nullptr, false); }
    // Returns an empty text when the answer is not a JSON object or has no errorMessage, so it can
    // be called on any answer.
    static std::string ErrorMessage(const WebRequest& r) {
        Json j = Parse(r);
        return j.is_object() && j.contains("errorMessage") ? j["errorMessage"].get<std::string>() : std::string();
    }
};

TEST_F(FakeCloudTest, StudentLoginIssuesATokenThatTheSessionCheckAndBearerRoutesAccept) {
    // A refused login still answers 200. Only the errorMessage in the body tells it from a good
    // one, which is why both are checked.
    auto wrong = Send("POST", "/student-session", R"({"StudentID":7,"CourseCode":"K9-MWP","StudentPassCode":"999"})");
    EXPECT_EQ(wrong.ResponseCode(), 200);
    EXPECT_EQ(ErrorMessage(wrong), "Incorrect StudentID, LoginCode, or PassCode");
    // Ben's stored code is empty and the request sends an empty one, yet the two do not count as a
    // match.
    EXPECT_EQ(ErrorMessage(Send("POST", "/student-session", R"({"StudentID":8,"CourseCode":"K9-MWP","StudentPassCode":""})")),
              "Incorrect StudentID, LoginCode, or PassCode");

    auto login = Send("POST", "/student-session", R"({"StudentID":7,"CourseCode":"K9-MWP","StudentPassCode":"251"})");
    const Json session = Parse(login);
    ASSERT_TRUE(session.is_object()) << login.Text();
    const std::string token = session["Token"];
    EXPECT_EQ(session["StudentID"], 7);
    EXPECT_EQ(session["StudentName"], "Ana");
    EXPECT_EQ(session["Progress"]["CourseCode"], "K9-MWP");
    EXPECT_EQ(token, cloud.StudentToken(7));
    // The issued token must be listed among the fake's secrets, beside the codes and passwords
    // checked in the accounts test.
    const auto secrets = cloud.Secrets();
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), token), secrets.end());

    // The session check takes the bare token; bearer routes take "Bearer " + token.
    EXPECT_EQ(Parse(Send("GET", "/student-session", {}, token))["Token"], token);
    // The two kinds of route refuse a wrong header differently: the session check answers 200 with
    // an error object, bearer routes answer 401.
    EXPECT_EQ(ErrorMessage(Send("GET", "/student-session", {}, "Bearer " + token)), "Incorrect SessionID");
    EXPECT_EQ(Send("GET", "/artifact/" + std::string(kActivity), {}, "Bearer " + token).ResponseCode(), 200);
    EXPECT_EQ(Send("GET", "/artifact/" + std::string(kActivity), {}, token).ResponseCode(), 401);
    EXPECT_EQ(Send("GET", "/artifact/" + std::string(kActivity)).ResponseCode(), 401);

    // Moving the expiry one minute into the past avoids waiting for it. From then on the session
    // check answers 401 as well, with a message that holds IDX12401.
    cloud.SetSessionExpiration(token, std::chrono::system_clock::now() - std::chrono::minutes(1));
    auto expired = Send("GET", "/student-session", {}, token);
    EXPECT_EQ(expired.ResponseCode(), 401);
    EXPECT_NE(ErrorMessage(expired).find("IDX12401"), std::string::npos);
    EXPECT_EQ(Send("GET", "/artifact/" + std::string(kActivity), {}, "Bearer " + token).ResponseCode(), 401);

    // A second login is needed because the first token has expired. An ended session answers like
    // an unknown one, with 200 and an error object, not with the 401 of an expired one.
    const std::string other = FakeCloud::TokenOf(cloud.LoginStudent(7));
    cloud.EndSession(other);
    auto ended = Send("GET", "/student-session", {}, other);
    EXPECT_EQ(ended.ResponseCode(), 200);
    EXPECT_EQ(ErrorMessage(ended), "Incorrect SessionID");
}

TEST_F(FakeCloudTest, ProgressWritesAreRecordedAndReadBack) {
    const std::string bearer = "Bearer " + FakeCloud::TokenOf(cloud.LoginStudent(7));
    // Written out by hand so that the stored body can be compared with it byte for byte, and
    // because the service insists on the order of the members.
    const std::string started = std::string(R"({"ID":")") + kStarted + R"(","ActivityID":")" + kActivity +
                                R"(","UnitNumber":3,"StartedAt":"2026-12-26T09:00:00Z","Context":"Sequence"})";
    EXPECT_EQ(Send("POST", "/started-activity", started, bearer).ResponseCode(), 200);
    EXPECT_EQ(Send("POST", "/started-activity/" + std::string(kStarted) + "/completed",
                   R"({"CompletedAt":"2026-12-26T09:05:00Z","ResultCode":"COM","Rating":null})", bearer).ResponseCode(), 200);
    EXPECT_EQ(Send("POST", "/started-activity/" + std::string(kStarted) + "/progress",
                   std::string(R"({"StartedActivityID":")") + kStarted + R"(","EncounterID":")" + kEncounter +
                       R"(","CompletedAt":"2026-12-26T09:04:00Z","Result":1.0})", bearer).ResponseCode(), 200);
    // The refused body must leave no record, which the count of one just below confirms.
    EXPECT_EQ(Send("POST", "/started-activity", "not json", bearer).ResponseCode(), 400);

    ASSERT_EQ(cloud.Writes(FakeWriteKind::StartedActivity).size(), 1u);
    EXPECT_EQ(cloud.Writes(FakeWriteKind::StartedActivity)[0].body, started); // byte for byte
    EXPECT_EQ(cloud.Writes(FakeWriteKind::CompletedActivity).at(0).Json()["ResultCode"], "COM");
    // The progress body names no student; the fake takes the 7 from the bearer token.
    EXPECT_EQ(cloud.Writes(FakeWriteKind::Progress).at(0).studentID, 7);

    // The completion shows in the session's progress; the progress write in the encounter query.
    const std::string token = bearer.substr(7);
    const Json activities = Parse(Send("GET", "/student-session", {}, token))["Progress"]["Activities"];
    ASSERT_EQ(activities.size(), 1u);
    EXPECT_EQ(activities[0]["ActivityID"], kActivity);
    // The completion body has no activity, unit or context. They come from the started write,
    // found through the ID in the completion's path.
    EXPECT_EQ(activities[0]["UnitNumber"], 3);
    EXPECT_EQ(activities[0]["StartedActivityContext"], "Sequence");
    // The code was sent as the text "COM" and reads back in the session as the number 0.
    EXPECT_EQ(activities[0]["ResultCode"], 0);

    const std::string query = "/encounter/progress/by-activity-unit?activityId=" + std::string(kActivity) + "&unitNumber=3";
    // Neither the query nor its answer mentions the started activity: the fake goes from the
    // progress write to its started write to learn the activity and unit.
    EXPECT_EQ(Parse(Send("GET", query, {}, bearer)), Json::parse(std::string(R"([{"Result":1.0,"EncounterID":")") + kEncounter + "\"}]"));
    // The stored result is 1.0, so asking for 0 matches nothing. That answers with an empty array,
    // not an error.
    EXPECT_EQ(Parse(Send("GET", query + "&result=0", {}, bearer)), Json::array());
    EXPECT_EQ(Parse(Send("GET", query + "&result=1", {}, bearer)).size(), 1u);

    // Withdrawing the completion takes it out of the progress again.
    EXPECT_EQ(Send("DELETE", "/started-activity/00000000-0000-0000-0000-000000000000/completed?activityId=" + std::string(kActivity) + "&unit=3",
                   "{}", bearer).ResponseCode(), 200);
    // The withdrawal's path did not carry kStarted, so the activity and unit in its query are what
    // picked out the completion to remove.
    EXPECT_EQ(Parse(Send("GET", "/student-session", {}, token))["Progress"]["Activities"], Json::array());
    EXPECT_EQ(cloud.Writes(FakeWriteKind::Withdrawal).at(0).query, "activityId=" + std::string(kActivity) + "&unit=3");
}

// Each case sends one request by hand and compares the status. The bodies are glued from text
// because a JSON library could reorder or correct the very faults being tested.
TEST_F(FakeCloudTest, RefusesWhatTheRealServiceRefuses) {
    const std::string bearer = "Bearer " + FakeCloud::TokenOf(cloud.LoginStudent(7));
    auto started = [](const std::string& members) { return "{" + members + "}"; };
    // The ID is kept apart from the other members so that cases can misspell it, put braces around
    // it or move it to the end.
    const std::string id = std::string(R"("ID":")") + kStarted + "\"";
    const std::string rest = std::string(R"("ActivityID":")") + kActivity + R"(","UnitNumber":3,"StartedAt":"2026-12-26T09:00:00Z","Context":"Sequence")";
    // An empty contentType goes with an empty body, where it is not used. An empty accept means
    // that the test sets no Accept header itself.
    struct Case {
        const char* what;
        std::string method, path, body, contentType, accept;
        int status;
    };
    const std::string completed = "/started-activity/" + std::string(kStarted) + "/completed";
    // The first row must be accepted. It shows that id and rest are good, so a refusal in the rows
    // built from them comes from the one thing that row changes.
    const Case cases[] = {
        {"the good write", "POST", "/started-activity", started(id + "," + rest), "application/json", "application/json; charset=UTF-8", 200},
        {"a misspelt member", "POST", "/started-activity", started(std::string(R"("Id":")") + kStarted + "\"," + rest), "application/json", "", 400},
        {"a quoted number", "POST", "/started-activity",
         started(id + R"(,"ActivityID":")" + kActivity + R"(","UnitNumber":"3","StartedAt":"2026-12-26T09:00:00Z","Context":"Sequence")"),
         "application/json", "", 400},
        {"a braced GUID", "POST", "/started-activity", started(std::string(R"("ID":"{)") + kStarted + "}\"," + rest), "application/json", "", 400},
        {"members out of order", "POST", "/started-activity", started(rest + "," + id), "application/json", "", 400},
        {"a result code by number", "POST", completed, R"({"CompletedAt":"2026-12-26T09:05:00Z","ResultCode":0})", "application/json", "", 400},
        {"completion members out of order", "POST", completed, R"({"ResultCode":"COM","CompletedAt":"2026-12-26T09:05:00Z"})",
         "application/json", "", 400},
        {"login members out of order", "POST", "/student-session", R"({"CourseCode":"K9-MWP","StudentID":7,"StudentPassCode":"251"})",
         "application/json", "", 400},
        {"account login members out of order", "POST", "/account-session", R"({"Password":"pw","Email":"a@b.c"})", "application/json", "", 400},
        {"pass code members out of order", "POST", "/student/8/passcode", R"({"PassCode":"9","StudentID":8})", "application/json", "", 400},
        {"lab command members out of order", "POST", "/lab/command", R"({"Command":"{}","LabCode":"L1"})", "application/json", "", 400},
        {"a misspelt login member", "POST", "/student-session", R"({"studentID":7,"CourseCode":"K9-MWP","StudentPassCode":"251"})",
         "application/json", "", 400},
        {"a body that is not JSON by type", "POST", "/started-activity", started(id + "," + rest), "text/plain", "", 415},
        {"an answer that cannot be JSON", "GET", "/artifact/" + std::string(kActivity), "", "", "text/html", 406},
        {"an artifact without its date", "POST", "/artifact/" + std::string(kActivity), R"("x")", "application/json", "", 400},
        {"a braced GUID in the path", "GET", "/artifact/%7B" + std::string(kActivity) + "%7D", "", "", "", 400},
    };
    // Send has no way to set the content type or Accept, so the requests are built here. The
    // bearer header goes along even on the login rows.
    for (const Case& c : cases) {
        WebRequest r(c.method, cloud.BaseUrl() + c.path);
        if (!c.body.empty()) r.SetBody(c.body, c.contentType);
        if (!c.accept.empty()) r.SetHeader("Accept", c.accept);
        r.SetHeader("Authorization", bearer);
        r.SetTimeout(5);
        r.Send();
        // A request that does not finish ends the whole test here, since its status would mean
        // nothing.
        ASSERT_TRUE(world.StepUntil([&] { return r.IsDone(); }));
        EXPECT_EQ(r.ResponseCode(), c.status) << c.what << ": " << r.Text();
    }
    // Only the first row's write is on record; the refused ones to the same route left none.
    EXPECT_EQ(cloud.Writes(FakeWriteKind::StartedActivity).size(), 1u);
}

TEST_F(FakeCloudTest, ArtifactsAreKeptPerStudentByGuid) {
    // LoginStudent issues a token without asking for a pass code, so Ben gets one although the
    // login route would refuse him.
    const std::string ana = "Bearer " + FakeCloud::TokenOf(cloud.LoginStudent(7));
    const std::string ben = "Bearer " + FakeCloud::TokenOf(cloud.LoginStudent(8));
    // The artifact is written under the GUID in capitals and read under the lower-case form, so
    // the fake must match GUIDs by value.
    const std::string upper = "/artifact/5B1C0E9A-3F7D-4C3E-9A51-0D6F2B8E4A10";
    // Decoded, the date is "12/26/2026" with its quotes, that is, a JSON string. The write record
    // below keeps the query in its encoded form.
    EXPECT_EQ(Send("POST", upper + "?dateGenerated=%2212%2F26%2F2026%22", R"({"honey":3})", ana).ResponseCode(), 200);
    EXPECT_EQ(Send("GET", "/artifact/" + std::string(kActivity), {}, ana).Text(), R"({"honey":3})");
    // For a student without an artifact the route gives an empty text, and the direct lookup below
    // gives an empty optional.
    EXPECT_EQ(Send("GET", "/artifact/" + std::string(kActivity), {}, ben).Text(), "");
    EXPECT_EQ(cloud.Artifact(7, kActivity), R"({"honey":3})");
    EXPECT_FALSE(cloud.Artifact(8, kActivity));
    EXPECT_EQ(cloud.Writes(FakeWriteKind::Artifact).at(0).query, "dateGenerated=%2212%2F26%2F2026%22");
}

TEST_F(FakeCloudTest, AccountsClassesReleasesAndLabCommands) {
    // The last list of the account and of the class holds student IDs. They refer to the students
    // added in SetUp, whose names and codes show in the answers below.
    cloud.AddAccount({20, "Pat", "pat@example.test", "pw-1", "Parent", true, {7, 8}});
    cloud.AddClass({5, "abcd", "Room 5", "K9-MWP", "Ms T", {7}});
    EXPECT_EQ(ErrorMessage(Send("POST", "/account-session", R"({"Email":"pat@example.test","Password":"nope"})")),
              "Incorrect email address or password.");
    // The email differs from the stored one in case and is still accepted.
    const Json account = Parse(Send("POST", "/account-session", R"({"Email":"PAT@example.test","Password":"pw-1"})"));
    EXPECT_EQ(account["RoleCode"], "Parent");
    const std::string accountToken = account["Token"];
    const Json students = Parse(Send("GET", "/parent/students", {}, accountToken));
    EXPECT_EQ(students["Students"].size(), 2u);
    // Index 1 is Ben, following the order {7, 8} given to the account; his empty code is reported
    // as having none.
    EXPECT_EQ(students["Students"][1]["HasPassCode"], false);
    // Account routes want the bare token. With the "Bearer " prefix the answer is 401, unlike the
    // student session check, which answers 200 with an error object.
    EXPECT_EQ(Send("GET", "/parent/students", {}, "Bearer " + accountToken).ResponseCode(), 401);

    // The class was added with the code "abcd", so the lookup ignores case too.
    const Json klass = Parse(Send("GET", "/class/by-login-code/ABCD"));
    EXPECT_EQ(klass["Description"], "Room 5");
    EXPECT_EQ(klass["Students"][0]["Name"], "Ana");
    EXPECT_EQ(Send("GET", "/class/by-login-code/zzzz").ResponseCode(), 404);

    // Setting a code gives Ben his first valid one, and the login that follows must accept it.
    EXPECT_EQ(Send("POST", "/student/8/passcode", R"({"StudentID":8,"PassCode":"413"})").ResponseCode(), 200);
    // On a refused login the Token member would be absent and read as null, so this comparison
    // fails then as well.
    EXPECT_NE(Parse(Send("POST", "/student-session", R"({"StudentID":8,"CourseCode":"K9-MWP","StudentPassCode":"413"})"))["Token"], nullptr);

    cloud.SetReleaseVersions(Json::parse(R"([{"PackageName":"app","ReleaseVersionNumber":12}])"));
    EXPECT_EQ(Parse(Send("GET", "/clients"))["ReleaseVersions"][0]["ReleaseVersionNumber"], 12);

    // Before a command has been posted the lab has nothing to give and answers 404. The first one
    // posted gets CommandID 1.
    EXPECT_EQ(Send("GET", "/lab/L1/command").ResponseCode(), 404);
    EXPECT_EQ(Send("POST", "/lab/command", R"({"LabCode":"L1","Command":"{}"})").ResponseCode(), 200);
    EXPECT_EQ(Parse(Send("GET", "/lab/L1/command")), Json::parse(R"({"LabCode":"L1","Command":"{}","CommandID":1})"));

    // Read at the end so that it also covers what arose during the test: the new pass code "413"
    // and the account's token.
    auto secrets = cloud.Secrets();
    for (const std::string& s : std::vector<std::string>{"251", "pw-1", "413", accountToken})
        EXPECT_NE(std::find(secrets.begin(), secrets.end(), s), secrets.end()) << s;
}

TEST_F(FakeCloudTest, ScriptedFaultsReplaceTheAnswerOfTheirRoute) {
    // The last argument limits the fault to one request, so the next one gets the normal answer.
    cloud.Fault("GET", "/clients", FakeFault::HttpError(503, "busy"), 1);
    auto busy = Send("GET", "/clients");
    EXPECT_EQ(busy.ResponseCode(), 503);
    EXPECT_EQ(busy.Text(), "busy");
    EXPECT_EQ(Send("GET", "/clients").ResponseCode(), 200); // only once

    // The star stands for the rest of the path, here the GUID. This kind of fault hides in a 200
    // answer, so only the body shows it.
    cloud.Fault("GET", "/artifact/*", FakeFault::ErrorObject("Boom", "Storage down"));
    auto inside = Send("GET", "/artifact/" + std::string(kActivity));
    EXPECT_EQ(inside.ResponseCode(), 200);
    EXPECT_EQ(ErrorMessage(inside), "Storage down");

    // The star also matches nothing at all: the request goes to the bare path.
    cloud.Fault("POST", "/started-activity*", FakeFault::DropConnection());
    EXPECT_TRUE(Send("POST", "/started-activity", "{}").IsNetworkError());

    cloud.Fault("GET", "/clients", FakeFault::NoAnswer());
    // A time-out of 1 in place of the usual 5 keeps the wait for the missing answer short.
    auto silent = Send("GET", "/clients", {}, {}, 1);
    EXPECT_EQ(silent.ErrorKind(), engine::WebError::TimedOut);

    // Removes the no-answer fault from the same route, so that the delay is the fault in force
    // there.
    cloud.ClearFaults();
    cloud.Fault("GET", "/clients", FakeFault::Delay(0.2));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(Send("GET", "/clients").ResponseCode(), 200);
    // Only the lower bound is checked, since a busy machine may take longer. The steady clock is
    // not moved by changes to the system time.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));

    cloud.SetRefusing(true);
    EXPECT_EQ(Send("GET", "/clients").ErrorKind(), engine::WebError::CannotConnect);
    cloud.SetRefusing(false);
    // The four are the 503, the normal answer after it, the unanswered one and the delayed one.
    // Faulted requests are therefore recorded like others.
    EXPECT_EQ(cloud.Requests("GET", "/clients").size(), 4u); // refused connections never arrive
}

TEST_F(FakeCloudTest, PointingTheAppAtTheFakeSetsTheHostsAndTheServiceAddress) {
    // The extra docsUrl and "other" are there to show that pointing the app at the fake changes
    // the host and leaves neighbouring settings alone.
    engine::Settings::Use(nlohmann::json{{"region", {{"global", {{"docsUrl", "https://docs.test"}}}}}, {"other", 1}});
    // A fake of its own, so the addresses compared below belong to the instance that was told to
    // point the app at itself.
    FakeCloud pointed;
    pointed.PointAppAtMe();
    EXPECT_EQ(engine::Settings::Value("region")["global"]["apiHost"], pointed.Host());
    EXPECT_EQ(engine::Settings::Value("region")["global"]["docsUrl"], "https://docs.test");
    EXPECT_EQ(engine::Settings::Int("other"), 1);
    EXPECT_EQ(Json::parse(engine::Preferences::GetString("ServiceManagerConfiguration"))["urlBase"], pointed.BaseUrl());
}

} // namespace
