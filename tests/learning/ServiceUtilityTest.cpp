// Service request builders, the reply check and the time-limited wait, over loopback HTTP.
#include "learning/service/ServiceUtility.h"
#include "learning/service/WaitForRequestWithTimeout.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "support/TestServer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace ZestLib::Internal;
using engine::LogType;
using testing_support::TestReply;
using testing_support::TestServer;
using testing_support::TestWorld;

// Checks the request builders, the reply check and the time-limited wait with real HTTP against a
// loopback server whose replies are scripted by method and path. Run sends a request and steps the
// world until it is done, Check passes the finished request to CheckError and keeps what the
// callbacks got, and Logged searches the world's log. Sending has to come before checking, since
// an unsent request is reported as an error. The assertion here keeps the wait usable as something
// a routine can poll.
static_assert(engine::Pollable<WaitForRequestWithTimeout>);

namespace {

class ServiceUtilityTest : public ::testing::Test {
protected:
    TestWorld world;
    TestServer server;

    void Run(engine::WebRequest& request) {
        request.Send();
        // A failed ASSERT leaves only this helper, not the calling test, so the caller goes on
        // with an unfinished request. The request is held by reference and must stay alive while
        // the world steps.
        ASSERT_TRUE(world.StepUntil([&] { return request.IsDone(); }));
    }

    struct Outcome {
        std::optional<std::string> success, error;
    };
    Outcome Check(const engine::WebRequest& request, const std::string& notExpect = {}, bool replyHoldsToken = false) {
        Outcome o;
        // The callbacks write to a local, so this relies on CheckError answering before it
        // returns; neither field set would mean that no callback ran.
        ServiceUtility::CheckError(
            request, [&](const std::string& t) { o.success = t; }, [&](const std::string& t) { o.error = t; },
            notExpect, replyHoldsToken);
        return o;
    }
    bool Logged(std::string_view text) const { return world.CountLog(LogType::Log, text) > 0; }
};

TEST_F(ServiceUtilityTest, ReplyCheckSortsEveryFormOfReply) {
    const std::string errorObject = R"({"errorType":"Auth","errorMessage":"Incorrect SessionID","stackTrace":["a"]})";
    struct Case {
        const char* name;
        TestReply reply;
        std::string notExpect;
        std::optional<std::string> success, error;
    };
    // An error object counts only if the body begins with "{", parses, and has an errorType and a
    // non-empty text errorMessage, names in any letter case. The near misses here are handed on
    // unchanged as successes. An HTTP error is not unpacked: its text is the status line, ": " and
    // the raw body. With extra error text even a 200 fails, and as the request has no error of its
    // own the result is "" + ": " + "body" + "Other timeout.".
    const Case cases[] = {
        {"plain success", TestReply::Json(200, R"({"ok":1})"), "", R"({"ok":1})", {}},
        {"empty success", TestReply::Json(204, ""), "", "", {}},
        {"error object in a 200", TestReply::Json(200, errorObject), "", {}, "Incorrect SessionID"},
        {"member names in other case", TestReply::Json(201, R"({"ErrorType":"T","ERRORMESSAGE":"M"})"), "", {}, "M"},
        {"errorType alone", TestReply::Json(200, R"({"errorType":"T"})"), "", R"({"errorType":"T"})", {}},
        {"empty errorMessage", TestReply::Json(200, R"({"errorType":"T","errorMessage":""})"), "", R"({"errorType":"T","errorMessage":""})", {}},
        {"leading blank", TestReply::Json(200, " " + errorObject), "", " " + errorObject, {}},
        {"array", TestReply::Json(200, "[" + errorObject + "]"), "", "[" + errorObject + "]", {}},
        {"unparseable object", TestReply::Json(200, "{errorType"), "", "{errorType", {}},
        {"wrong kinds", TestReply::Json(200, R"({"errorType":1,"errorMessage":["M"]})"), "", R"({"errorType":1,"errorMessage":["M"]})", {}},
        {"HTTP error with a body", TestReply::Json(404, errorObject), "", {}, "HTTP/1.1 404 Not Found: " + errorObject},
        {"HTTP error without a body", TestReply::Text(500, ""), "", {}, "HTTP/1.1 500 Internal Server Error: "},
        {"extra error text", TestReply::Json(200, "body"), "Other timeout.", {}, ": bodyOther timeout."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("GET", "/r", {c.reply});
        auto request = engine::WebRequest::Get(server.Url("/r"));
        Run(request);
        Outcome o = Check(request, c.notExpect);
        // Comparing both fields, empty ones included, shows that the expected callback ran and the
        // other did not.
        EXPECT_EQ(o.success, c.success);
        EXPECT_EQ(o.error, c.error);
    }
}

TEST_F(ServiceUtilityTest, TransportErrorsAndUnfinishedRequestsAreErrors) {
    server.Script("GET", "/reset", {TestReply::Reset()});
    auto reset = engine::WebRequest::Get(server.Url("/reset"));
    Run(reset);
    Outcome o = Check(reset);
    EXPECT_FALSE(o.success);
    ASSERT_TRUE(o.error);
    // The transport error is taken from the request itself instead of being spelled out, so the
    // test fixes only the form: that text, then ": ".
    EXPECT_EQ(o.error->rfind(reset.Error() + ": ", 0), 0u);

    server.SetDown(true);
    auto refused = ServiceUtility::CreateJsonGetRequest(server.Url("/x"));
    Run(refused);
    o = Check(refused);
    EXPECT_EQ(o.error, "Cannot connect to destination host: ");
    EXPECT_TRUE(Logged("Error reaching '" + server.Url("/x") + "':\r\n: Cannot connect to destination host\r\n: "));

    // Built but never sent, so there is neither a reply nor a transport error; the check must
    // still not take it for a success.
    auto unsent = ServiceUtility::CreateJsonGetRequest(server.Url("/y"));
    o = Check(unsent);
    EXPECT_FALSE(o.success);
    EXPECT_TRUE(o.error);
}

TEST_F(ServiceUtilityTest, ErrorObjectsAndSuccessesAreLoggedWithTheirAddress) {
    server.Script("GET", "/e", {TestReply::ErrorObject("T", "Broken")});
    auto e = engine::WebRequest::Get(server.Url("/e"));
    Run(e);
    Check(e);
    EXPECT_TRUE(Logged("Error returned from '" + server.Url("/e") + "': Broken"));

    server.Script("GET", "/ok", {TestReply::Json(200, "[1]")});
    // The token in the query is replaced in the logged address, while the parameter after it stays
    // readable.
    auto ok = engine::WebRequest::Get(server.Url("/ok?token=s3cr3t&x=1"));
    Run(ok);
    Check(ok);
    EXPECT_TRUE(Logged("Retrieved from :" + server.Url("/ok?token=REDACTED&x=1") + "\r\napplication/json\r\n[1]"));
    for (auto& line : world.Log()) EXPECT_EQ(line.message.find("s3cr3t"), std::string::npos) << line.message;
}

TEST_F(ServiceUtilityTest, LongTextsAreLoggedCutAtTenThousandCharacters) {
    EXPECT_EQ(ServiceUtility::LoggedText(std::string(9999, 'a')), std::string(9999, 'a'));
    // The limit itself is already cut: 9999 characters pass whole, but 10000 get the mark although
    // none of them is dropped.
    EXPECT_EQ(ServiceUtility::LoggedText(std::string(10000, 'a')), std::string(10000, 'a') + "...{truncated}");
    EXPECT_EQ(ServiceUtility::LoggedText(std::string(12000, 'a')), std::string(10000, 'a') + "...{truncated}");
    // A cut never splits a character.
    EXPECT_EQ(ServiceUtility::LoggedText(std::string(9999, 'a') + "\xC3\xA9" + "b"), std::string(9999, 'a') + "...{truncated}");

    // Replies and request bodies alike.
    const std::string reply = std::string(10000, 'r');
    server.Script("POST", "/long", {TestReply::Json(200, reply)});
    auto request = ServiceUtility::CreateJsonPostRequest(server.Url("/long"), std::string(10000, 'q'), "POST");
    Run(request);
    Check(request);
    EXPECT_TRUE(Logged(std::string(10000, 'q') + "...{truncated}"));
    EXPECT_TRUE(Logged(reply + "...{truncated}"));
    EXPECT_FALSE(Logged(reply + "r"));
}

TEST_F(ServiceUtilityTest, BuildersSetMethodHeadersTimeoutAndBody) {
    server.Script("DELETE", "/d", {TestReply::Json(200, "")});
    server.Script("POST", "/p", {TestReply::Json(200, "")});

    auto get = ServiceUtility::CreateJsonGetRequest(server.Url("/g"));
    EXPECT_EQ(get.Method(), "GET");
    EXPECT_EQ(get.Timeout(), 20);
    // This request is never sent, so the line in the log must come from the builder.
    EXPECT_TRUE(Logged("Sending GET request to " + server.Url("/g") + "."));

    // One call for each kind of body: text, raw bytes and a JSON value.
    auto del = ServiceUtility::CreateJsonPostRequest(server.Url("/d"), std::string("{}"), "DELETE");
    auto bytes = ServiceUtility::CreateJsonPostRequest(server.Url("/p"), std::vector<std::uint8_t>{0, 1, 'x'}, "POST");
    auto object = ServiceUtility::CreateJsonPostRequest(server.Url("/p"), engine::Json{{"b", 2}, {"a", 1}}, "POST");
    EXPECT_EQ(del.Timeout(), 20);
    // Each request finishes before the next is sent, which fixes the journal order that the
    // comparison by index below depends on.
    for (auto* r : {&del, &bytes, &object}) Run(*r);

    auto journal = server.Journal();
    ASSERT_EQ(journal.size(), 3u);
    // The explicit length keeps the leading zero byte, which would otherwise end the text at once.
    // In the last body "b" stays before "a", so members are written in the order they were added.
    const std::string bodies[] = {"{}", std::string("\0\1x", 3), R"({"b":2,"a":1})"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(journal[i].body, bodies[i]);
        EXPECT_EQ(journal[i].Header("content-type"), "application/json");
        EXPECT_EQ(journal[i].Header("accept"), "application/json; charset=UTF-8");
    }
    EXPECT_EQ(journal[0].method, "DELETE");
    EXPECT_TRUE(Logged("Sending DELETE request to " + server.Url("/d") + ": \r\n{}"));
    EXPECT_TRUE(Logged("Sending POST request to " + server.Url("/p") + ": \r\n{\"b\":2,\"a\":1}"));
}

TEST_F(ServiceUtilityTest, SecretBodiesAndTokenRepliesStayOutOfTheLog) {
    server.Script("POST", "/student-session", {TestReply::Json(200, R"({"Token":"tok-991","StudentID":7})")});
    // The final true marks the body as secret: the log line then stops after the address, where it
    // would otherwise go on with the body.
    auto login = ServiceUtility::CreateJsonPostRequest(server.Url("/student-session"),
                                                       std::string(R"({"StudentID":7,"StudentPassCode":"pc-4471"})"), "POST", true);
    Run(login);
    Outcome o = Check(login, {}, true);
    // Secrecy touches the log alone; the callback still gets the full reply and the server the
    // full body.
    EXPECT_EQ(o.success, R"({"Token":"tok-991","StudentID":7})");
    EXPECT_EQ(server.Journal().at(0).body, R"({"StudentID":7,"StudentPassCode":"pc-4471"})");
    EXPECT_TRUE(Logged("Sending POST request to " + server.Url("/student-session") + "."));
    EXPECT_TRUE(Logged("Retrieved from :" + server.Url("/student-session")));
    for (auto& line : world.Log()) {
        EXPECT_EQ(line.message.find("pc-4471"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("tok-991"), std::string::npos) << line.message;
    }
}

TEST_F(ServiceUtilityTest, WaitGivesUpAfterTheTimeoutPlusASecondOfGameTime) {
    server.Script("GET", "/never", {TestReply::Never()});
    // Constructing the wait already sends the request; nothing here calls Send.
    WaitForRequestWithTimeout wait(ServiceUtility::CreateJsonGetRequest(server.Url("/never")));
    // Holds on until the server has the request, so what times out below is an unanswered request
    // and not one still on its way.
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10), [&] { world.Step(); }));

    // Paused: the game clock stands still, whatever the frames.
    engine::Time::SetTimeScale(0);
    // Unpaused these frames would make 50 s, far beyond the 21 s limit, so a wait that counted
    // frames would give up here.
    world.Steps(200, 0.25);
    EXPECT_FALSE(wait.IsDone());
    const float pausedAt = wait.elapsedTime();
    world.Steps(10, 0.25);
    EXPECT_EQ(wait.elapsedTime(), pausedAt);
    engine::Time::SetTimeScale(1);

    // The limit is the request's 20 s plus one. The loop stops once another quarter would reach
    // 21, so at 20.75 or later, and the two steps after it bring the time to at least 21.25.
    while (wait.elapsedTime() + 0.25f < 21.0f) {
        world.Step(0.25);
        ASSERT_FALSE(wait.IsDone()) << wait.elapsedTime();
    }
    world.Steps(2, 0.25);
    EXPECT_TRUE(wait.IsDone());
    EXPECT_EQ(wait.errorMessage(), "Other timeout.");
    // Giving up aborts the request, which leaves it done with a network error, so it can go
    // through the reply check like a finished one.
    EXPECT_TRUE(wait.Request().IsDone());
    EXPECT_TRUE(wait.Request().IsNetworkError());
    EXPECT_TRUE(Logged("after abort this webRequest:" + server.Url("/never") + ", httpError:False, networkError:True, isDone:True"));

    Outcome o = Check(wait.Request(), wait.errorMessage());
    // Built from the abort's own error, ": ", an empty body and the wait's message.
    EXPECT_EQ(o.error, "Request aborted: Other timeout.");
}

TEST_F(ServiceUtilityTest, WaitEndsWithTheReplyInARoutine) {
    server.Script("GET", "/quick", {TestReply::Json(200, "[]")});
    struct Waiter : engine::Behaviour {
        // A start value that no outcome can produce, because an empty error message is itself a
        // valid result.
        std::string result = "unset";
        // Takes the address by value so that it is kept in the routine's own frame; a reference
        // would point to the caller's temporary, which is gone after the first suspension.
        engine::Routine Run(std::string url) {
            WaitForRequestWithTimeout wait(ServiceUtility::CreateJsonGetRequest(url));
            co_await wait;
            result = wait.errorMessage() + "|" + wait.Request().Text();
        }
    };
    auto* waiter = world.Create("w")->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->Run(server.Url("/quick")));
    ASSERT_TRUE(world.StepUntil([&] { return waiter->result != "unset"; }));
    // Nothing before the bar means the wait ended without a timeout message; after it comes the
    // reply body.
    EXPECT_EQ(waiter->result, "|[]");
}

} // namespace
