// FakeCloud: a stateful fake of the cloud service on the loopback TestServer, with scripted faults per route.
#pragma once

#include "support/TestServer.h"

#include "engine/reflect/Json.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// What a route answers in place of its normal reply.
struct FakeFault {
    enum class Kind { HttpError, ErrorObject, Delay, NoAnswer, DropConnection };
    Kind kind = Kind::HttpError;
    int status = 500;
    std::string body;
    double seconds = 0;

    /// The status with the body as it is (text/plain unless it starts with "{" or "[").
    static FakeFault HttpError(int status, std::string body = {});
    /// The service's error object {errorType, errorMessage, stackTrace}, by default inside a 200.
    static FakeFault ErrorObject(const std::string& errorType, const std::string& errorMessage, int status = 200);
    /// The normal answer (state changes included), after this many real seconds.
    static FakeFault Delay(double seconds);
    /// Holds the connection open without a byte until the fake stops.
    static FakeFault NoAnswer();
    /// Resets the connection without an answer.
    static FakeFault DropConnection();
};

struct FakeStudent {
    int id = 0;
    std::string name;
    std::string passCode; // empty: none set yet
    std::string courseCode = "K9-MWP";
};

struct FakeAccount {
    int id = 0;
    std::string name;
    std::string email;
    std::string password;
    std::string roleCode = "Teacher"; // "Parent" for a parent
    bool isEnabled = true;
    std::vector<int> studentIDs; // a parent's children
};

struct FakeClass {
    int id = 0;
    std::string loginCode;
    std::string description;
    std::string courseCode = "K9-MWP";
    std::string teacherName = "Teacher";
    std::vector<int> studentIDs;
};

/// A write the fake stored. Paths are relative to the service base ("/started-activity/…").
struct FakeWrite {
    std::string method, path, query; // query without "?", as sent
    int studentID = -1;
    std::string body;
    /// The body parsed (null when it is not JSON).
    engine::Json Json() const;
};

enum class FakeWriteKind { StartedActivity, CompletedActivity, Withdrawal, Progress, Artifact, LabCommand, PassCode };

/// Serves every request the app makes of the cloud service under the base paths "/uslive", "/dev",
/// "/cnlive" and "/cndev" on 127.0.0.1 (a random port):
///   POST /account-session {Email, Password}      account session with a new token, or the error object
///                                                  "Incorrect email address or password." in a 200
///   GET  /parent/students (account token, bare)  {Description, Students}
///   GET  /class/by-login-code/{code}             the class record, or a 404 error object
///   POST /student/{id}/passcode {StudentID, PassCode}   sets the pass code
///   POST /student-session {StudentID, CourseCode, StudentPassCode}   a student session with a new token,
///                                                  or "Incorrect StudentID, LoginCode, or PassCode" in a 200
///   GET  /student-session (bare token)           the session; "Incorrect SessionID" in a 200 when ended or
///                                                  unknown; a 401 error object holding "IDX12401" once expired
///   POST /started-activity, POST /started-activity/{id}/completed, DELETE
///        /started-activity/{zero GUID}/completed?activityId=&unit=, POST /started-activity/{id}/progress,
///   GET  /encounter/progress/by-activity-unit?activityId=&unitNumber=[&result=],
///   GET and POST /artifact/{id}                  these need "Bearer " + a live student token, else a 401
///                                                  error object; completions feed the session's progress,
///                                                  progress writes feed the encounter query, artifacts are
///                                                  kept per student by GUID (an unknown one reads empty)
///   GET  /student/{id}/usage-limit/{course}    (the token of that student) the reply set for the student, "{}"
///                                                  unless set
///   GET  /clients                                {ReleaseVersions}
///   GET  /lab/{code}/command, POST /lab/command  the lab's last command {LabCode, Command, CommandID}, or a
///                                                  404 error object
/// A write body's members are the ones named, exactly so and in that order (those present); any other
/// body is a 400. Anything else is a 404 error object. Handlers run on the server's threads; every member is thread-safe.
class FakeCloud {
public:
    FakeCloud();
    /// Stops the server; the settings PointAppAtMe changed go back with the test world.
    ~FakeCloud();
    FakeCloud(const FakeCloud&) = delete;
    FakeCloud& operator=(const FakeCloud&) = delete;

    TestServer& Server() { return server_; }
    /// "http://127.0.0.1:<port>": what the settings' "apiHost" holds.
    std::string Host() const { return server_.Url(); }
    /// The live global base address, Host() + "/uslive": what the app's cloud address reads.
    std::string BaseUrl() const { return server_.Url("/uslive"); }

    /// Points the region's hosts (settings "region"/"global"|"china"/"apiHost") at the fake, keeping the
    /// other settings, and stores "ServiceManagerConfiguration" with urlBase BaseUrl(). Call it after the
    /// TestWorld exists (the preference store lives in its folder); the service facade reads its
    /// configuration once, so reload it afterwards.
    void PointAppAtMe();

    // ---- accounts, classes and students ----
    void AddStudent(FakeStudent student);
    void AddAccount(FakeAccount account);
    void AddClass(FakeClass klass);

    // ---- sessions ----
    /// Logs a student in without a request: the reply text of POST /student-session (the session JSON).
    std::string LoginStudent(int studentID);
    /// The token inside a session reply text.
    static std::string TokenOf(const std::string& sessionReply);
    /// The student's live token, or "" (the most recent login).
    std::string StudentToken(int studentID) const;
    /// Sessions last this long from their login (a day unless told).
    void SetSessionLifetime(std::chrono::seconds lifetime);
    void SetSessionExpiration(const std::string& token, std::chrono::system_clock::time_point expiration);
    /// Ends the session on the server: the session check answers "Incorrect SessionID", bearer routes 401.
    void EndSession(const std::string& token);

    // ---- stored records ----
    std::vector<FakeWrite> Writes(FakeWriteKind kind) const;
    std::optional<std::string> Artifact(int studentID, const std::string& id) const;
    void SetArtifact(int studentID, const std::string& id, std::string text);
    /// A completed unit in the student's session progress (ResultCode 0 = COM, 1 = SKP).
    void AddCompletedActivity(int studentID, const std::string& activityID, int unit, int resultCode = 0);
    /// A result the encounter query gives back, besides those of progress writes.
    void AddEncounterResult(int studentID, const std::string& activityID, int unit, const std::string& encounterID, float result);
    /// The reply text of the student's GET /student/{id}/usage-limit/{course}, as it stands ("{}" until set).
    void SetUsageLimit(int studentID, std::string reply);
    /// Stores a raw command text as the lab's last command, as a teacher's post does; returns its ID.
    int SetLabCommand(const std::string& labCode, std::string command);
    /// The "ReleaseVersions" array of GET /clients.
    void SetReleaseVersions(engine::Json releaseVersions);

    // ---- faults ----
    /// Every request of the method whose relative path (without the query) equals the pattern, or starts
    /// with it when it ends in "*", gets the fault: `times` times, or for ever when times < 0. The newest
    /// matching fault wins.
    void Fault(const std::string& method, const std::string& pathPattern, FakeFault fault, int times = -1);
    void ClearFaults();
    /// While refusing, connections are refused (the port stays reserved).
    void SetRefusing(bool refusing) { server_.SetDown(refusing); }

    // ---- what arrived ----
    /// Every request (method, full path, query, headers, body), in arrival order.
    std::vector<TestRequestRecord> Journal() const { return server_.Journal(); }
    /// The requests of the method to the relative path (without the query).
    std::vector<TestRequestRecord> Requests(const std::string& method, const std::string& relativePath) const;
    /// Every token the fake issued and every password and pass code it was given or holds.
    std::vector<std::string> Secrets() const;

private:
    struct Session {
        std::string token;
        std::string sessionID;
        int studentID = 0;
        std::chrono::system_clock::time_point expiration;
        bool ended = false;
    };
    struct AccountSession {
        std::string token;
        int accountID = 0;
    };
    struct Started {
        std::string id, activityID;
        int unit = 0;
        std::string context;
        int studentID = 0;
    };
    struct EncounterResult {
        int studentID = 0;
        std::string activityID;
        int unit = 0;
        std::string encounterID;
        float result = 0;
    };
    struct ActiveFault {
        std::string method, pattern;
        FakeFault fault;
        int times = -1;
    };

    TestReply Serve(const TestRequestRecord& request);
    TestReply Route(const std::string& method, const std::string& path, const TestRequestRecord& request);
    std::optional<FakeFault> TakeFault(const std::string& method, const std::string& path);
    /// The live session of a "Bearer " authorization, or null.
    Session* BearerSession(const TestRequestRecord& request);
    Session& NewSession(int studentID);
    engine::Json SessionJson(const Session& session) const;
    void Record(FakeWriteKind kind, const std::string& method, const std::string& path, const TestRequestRecord& request, int studentID);

    TestReply StudentLogin(const TestRequestRecord& request);
    TestReply SessionCheck(const TestRequestRecord& request);
    TestReply AccountLogin(const TestRequestRecord& request);
    TestReply ParentStudents(const TestRequestRecord& request);
    TestReply ClassByCode(const std::string& code);
    TestReply SetPassCode(const std::string& path, const TestRequestRecord& request);
    TestReply BearerRoute(const std::string& method, const std::string& path, const TestRequestRecord& request);
    TestReply Lab(const std::string& method, const std::string& path, const TestRequestRecord& request);

    TestServer server_;
    mutable std::mutex mutex_;
    std::map<int, FakeStudent> students_;
    std::vector<FakeAccount> accounts_;
    std::vector<FakeClass> classes_;
    std::vector<Session> sessions_;
    std::vector<AccountSession> accountSessions_;
    std::vector<std::string> secrets_;
    std::chrono::seconds lifetime_{24 * 3600};
    std::map<FakeWriteKind, std::vector<FakeWrite>> writes_;
    std::vector<Started> started_;
    std::map<int, engine::Json> completed_; // student ID -> array of progress activities
    std::vector<EncounterResult> encounters_;
    std::map<std::pair<int, std::string>, std::string> artifacts_;
    std::map<std::string, engine::Json> labCommands_;
    std::map<int, std::string> usageLimits_;
    int nextLabCommandID_ = 1;
    engine::Json releaseVersions_ = engine::Json::array();
    std::vector<ActiveFault> faults_;
};

} // namespace testing_support
