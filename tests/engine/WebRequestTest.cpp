/*
 * Tests web requests end to end against a local scripted server, and address handling on its own.
 * A test scripts replies for a path, sends a request and steps the world until it is done, since
 * requests advance with the frames of a world. It then checks the request's own result and, where
 * the sent side matters, the server's journal of what arrived. Further tests cover failures,
 * downloads through a part file, requests awaited in routines, and addresses with credentials
 * removed.
 */
#include "engine/core/Component.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "engine/web/WebRequest.h"
#include "support/StubTransport.h"
#include "support/TestServer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestReply;
using testing_support::TestServer;
using testing_support::TestWorld;

namespace {

// Gives each test its own world and server, so scripts and journals do not carry over.
class WebTest : public ::testing::Test {
protected:
    TestWorld world;
    TestServer server;

    /// Sends and steps frames until the request is done.
    void Run(WebRequest& request, double realSeconds = 10) {
        // A failed wait leaves only Run, as a fatal assertion returns from the function it stands
        // in; the calling test goes on to its own checks.
        request.Send();
        ASSERT_TRUE(world.StepUntil([&] { return request.IsDone(); }, realSeconds));
    }
};

TEST_F(WebTest, GetReturnsTextAndCodeAndSendsHeaders) {
    server.Script("GET", "/clients", {TestReply::Json(200, R"({"ok":true})")});
    auto r = WebRequest::Get(server.Url("/clients?a=1&b=x%20y"));
    r.SetHeader("Authorization", "Bearer abc");
    Run(r);
    EXPECT_EQ(r.ResponseCode(), 200);
    EXPECT_EQ(r.Text(), R"({"ok":true})");
    EXPECT_EQ(r.Error(), "");
    EXPECT_FALSE(r.IsNetworkError());
    EXPECT_FALSE(r.IsHttpError());
    EXPECT_DOUBLE_EQ(r.DownloadProgress(), 1);
    auto j = server.Journal();
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0].path, "/clients");
    // The query arrives as written: %20 is neither decoded nor escaped a second time.
    EXPECT_EQ(j[0].query, "a=1&b=x%20y");
    EXPECT_EQ(j[0].Header("Authorization"), "Bearer abc");
}

TEST_F(WebTest, HttpErrorKeepsBodyCodeAndReadableText) {
    server.Script("GET", "/missing", {TestReply::Json(404, R"({"errorType":"NotFound"})")});
    auto r = WebRequest::Get(server.Url("/missing"));
    Run(r);
    EXPECT_EQ(r.ResponseCode(), 404);
    EXPECT_EQ(r.Text(), R"({"errorType":"NotFound"})");
    // A 404 is a complete answer, so it counts as an HTTP error and not as a network error, and
    // its body stays readable.
    EXPECT_TRUE(r.IsHttpError());
    EXPECT_FALSE(r.IsNetworkError());
    EXPECT_EQ(r.Error(), "HTTP/1.1 404 Not Found");
}

TEST_F(WebTest, ScriptedRepliesComeInOrderAndTheLastRepeats) {
    server.Script("POST", "/w", {TestReply::Json(500, "a"), TestReply::ErrorObject("T", "M"), TestReply::Json(201, "c")});
    std::vector<long> codes;
    std::vector<std::string> bodies;
    // Four requests meet three replies, so the fourth gets the last one again. The error object
    // comes with code 200, which is why the codes read 500, 200, 201, 201.
    for (int i = 0; i < 4; ++i) {
        auto r = WebRequest::Post(server.Url("/w"), "{}", "application/json");
        Run(r);
        codes.push_back(r.ResponseCode());
        bodies.push_back(r.Text());
    }
    EXPECT_EQ(codes, (std::vector<long>{500, 200, 201, 201}));
    EXPECT_EQ(bodies[1], R"({"errorType":"T","errorMessage":"M","stackTrace":[]})");
}

TEST_F(WebTest, BodiesAndMethodsArriveAsSentWithAnEmptyExpect) {
    // The length is given because the body holds a zero byte, at which a plain C string would end.
    auto post = WebRequest::Post(server.Url("/p"), std::string("a\0b", 3), "application/octet-stream");
    WebRequest del("DELETE", server.Url("/d"));
    del.SetBody("{}", "application/json");
    WebRequest put("PUT", server.Url("/u"));
    put.SetBody("x", "text/plain");
    auto plainDelete = WebRequest::Delete(server.Url("/d2"));
    // Run one after another, so the journal order below is the order of this list.
    for (auto* r : {&post, &del, &put, &plainDelete}) Run(*r);

    auto j = server.Journal();
    ASSERT_EQ(j.size(), 4u);
    EXPECT_EQ(j[0].method, "POST");
    EXPECT_EQ(j[0].body, std::string("a\0b", 3));
    EXPECT_EQ(j[0].Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(j[1].method, "DELETE");
    EXPECT_EQ(j[1].body, "{}");
    EXPECT_EQ(j[1].Header("Content-Type"), "application/json");
    EXPECT_EQ(j[2].method, "PUT");
    EXPECT_EQ(j[2].body, "x");
    EXPECT_EQ(j[3].method, "DELETE");
    EXPECT_EQ(j[3].body, "");
    // Some HTTP clients add "Expect: 100-continue" to requests with a body and then wait for the
    // server's go-ahead. No request here may carry the header, whatever its method.
    for (auto& e : j) EXPECT_FALSE(e.HasHeader("Expect")) << e.method;
}

TEST_F(WebTest, MultipartFieldsArriveAsSent) {
    WebForm form;
    form.AddField("category", "animals");
    // Six bytes, two of them unprintable: file content must pass through without being cut or
    // converted.
    form.AddFile("file", std::string("RIFF\0\x01", 6), "recognition.wav", "audio/wav");
    form.AddField("tag", "one");
    // The same name a second time adds another part and does not replace the first, which makes
    // four parts in all.
    form.AddField("tag", "two");
    auto r = WebRequest::Post(server.Url("/form"), std::move(form));
    Run(r);
    auto j = server.Journal();
    ASSERT_EQ(j.size(), 1u);
    ASSERT_EQ(j[0].form.size(), 4u);
    EXPECT_EQ(j[0].form[0].name, "category");
    EXPECT_EQ(j[0].form[0].content, "animals");
    EXPECT_EQ(j[0].form[1].name, "file");
    EXPECT_EQ(j[0].form[1].content, std::string("RIFF\0\x01", 6));
    EXPECT_EQ(j[0].form[1].fileName, "recognition.wav");
    EXPECT_EQ(j[0].form[1].contentType, "audio/wav");
    EXPECT_EQ(j[0].form[2].content, "one");
    EXPECT_EQ(j[0].form[3].name, "tag");
    EXPECT_EQ(j[0].form[3].content, "two");
    EXPECT_FALSE(j[0].HasHeader("Expect"));
}

TEST_F(WebTest, TimeOutAndAbortEndARequestTheServerNeverAnswers) {
    server.Script("GET", "/never", {TestReply::Never()});
    auto timed = WebRequest::Get(server.Url("/never"));
    timed.SetTimeout(1);
    auto aborted = WebRequest::Get(server.Url("/never"));
    // Started first and without a time limit, so it is still waiting when the other request times
    // out.
    aborted.Send();
    // The request's own limit is one second; the 15 seconds here only bound the wait.
    Run(timed, 15);
    EXPECT_EQ(timed.ErrorKind(), WebError::TimedOut);
    EXPECT_TRUE(timed.IsNetworkError());
    EXPECT_NE(timed.Error().find("Request timeout:"), std::string::npos);
    EXPECT_FALSE(aborted.IsDone());

    aborted.Abort();
    // Abort completes the request on the spot, with no frame stepped in between.
    EXPECT_TRUE(aborted.IsDone());
    EXPECT_EQ(aborted.ErrorKind(), WebError::Aborted);
    EXPECT_EQ(aborted.Error(), "Request aborted");
    world.Steps(3); // a finished transfer leaves nothing for the pump
    EXPECT_EQ(Web::Transport().ActiveCount(), 0u);
}

TEST_F(WebTest, FramesRunWhileARequestWaits) {
    server.Script("GET", "/slow", {TestReply::Delayed(0.3, TestReply::Json(200, "late"))});
    auto r = WebRequest::Get(server.Url("/slow"));
    r.Send();
    // Taken after Send, so frames are counted only while the reply is pending.
    const auto start = world->TimeData().frameCount;
    ASSERT_TRUE(world.StepUntil([&] { return r.IsDone(); }));
    // The reply is held back for 0.3 s. If waiting for it blocked the frame, the count would
    // hardly move.
    EXPECT_GT(world->TimeData().frameCount - start, 5u);
    EXPECT_EQ(r.Text(), "late");
}

TEST_F(WebTest, DroppedAndResetConnectionsReadAsConnectionLost) {
    const std::string body(64 * 1024, 'x');
    struct Case {
        const char* path;
        TestReply reply;
        long code; // the status line arrived before the loss
    } cases[] = {
        {"/headers", TestReply::DropAfterHeaders(200, body), 200},
        {"/half", TestReply::DropMidBody(200, body), 200},
        {"/reset", TestReply::Reset(), 0},
    };
    for (auto& c : cases) {
        // Each case has its own path, so the scripts do not mix.
        server.Script("GET", c.path, {c.reply});
        auto r = WebRequest::Get(server.Url(c.path));
        Run(r);
        EXPECT_EQ(r.ErrorKind(), WebError::ConnectionLost) << c.path << ": " << r.Error();
        // A find from the back limited to position 0 succeeds only if the text begins with these
        // words.
        EXPECT_EQ(r.Error().rfind("Connection lost", 0), 0u) << c.path;
        EXPECT_LT(r.DownloadProgress(), 1) << c.path;
        EXPECT_EQ(r.ResponseCode(), c.code) << c.path;
        // The loss is a network matter even where 200 had already arrived, so the code alone does
        // not tell whether a request succeeded.
        EXPECT_FALSE(r.IsHttpError()) << c.path;
    }
}

TEST_F(WebTest, DownServerRefusesUntilItComesBack) {
    server.Script("GET", "/clients", {TestReply::Json(200, "up")});
    server.SetDown(true);
    auto refused = WebRequest::Get(server.Url("/clients"));
    Run(refused);
    EXPECT_EQ(refused.ErrorKind(), WebError::CannotConnect);
    EXPECT_EQ(refused.Error(), "Cannot connect to destination host");

    // The script set before the outage still holds once the server is back.
    server.SetDown(false);
    auto again = WebRequest::Get(server.Url("/clients"));
    Run(again);
    EXPECT_EQ(again.Text(), "up");
    // Only the second request is counted; the refused one never reached the server.
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(WebTest, UnresolvableHostThroughTheStubTransport) {
    // Stands in for the real transport while it is in scope, so it must exist before the request
    // is sent. The failed lookup then needs no name server.
    testing_support::ScopedStubTransport stub;
    auto r = WebRequest::Get("https://service.invalid/clients?key=k1");
    Run(r);
    EXPECT_EQ(r.ErrorKind(), WebError::CannotResolve);
    EXPECT_NE(r.Error().find("Cannot resolve destination"), std::string::npos);
    // The address recorded by the stub shows that the request went through it and was tried once.
    EXPECT_EQ(stub->urls.size(), 1u);
}

TEST_F(WebTest, FailureLogCarriesOnlyTheRedactedAddress) {
    // A server that is down makes the request fail, which is what writes the log line.
    server.SetDown(true);
    auto r = WebRequest::Get(server.Url("/asr_xml?uuid=u1&key=SECRETKEY&topic=queries"));
    r.SetHeader("x-app-key", "HEADERSECRET");
    Run(r);
    // Exactly one warning, with the value of key replaced and the other parameters still there for
    // finding the cause.
    ASSERT_EQ(world.CountLog(LogType::Warning, "/asr_xml?uuid=u1&key=REDACTED&topic=queries"), 1);
    // Goes through the whole log, not just that warning, and looks for the header's value as well.
    for (auto& e : world.Log()) {
        EXPECT_EQ(e.message.find("SECRETKEY"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("HEADERSECRET"), std::string::npos) << e.message;
    }
}

TEST_F(WebTest, AReplyPastTheCapEndsWithAClearError) {
    nlohmann::json settings = Settings::All();
    // A copy of the current settings with one value changed, so the rest stay as they were.
    settings["maxReplyBytes"] = 1000;
    Settings::Use(settings);
    server.Script("GET", "/big", {TestReply::Json(200, std::string(5000, 'b'))});
    // Exactly at the limit: 1000 bytes pass and only a larger reply is refused.
    server.Script("GET", "/small", {TestReply::Json(200, std::string(1000, 's'))});
    auto big = WebRequest::Get(server.Url("/big"));
    Run(big);
    EXPECT_TRUE(big.IsNetworkError());
    EXPECT_NE(big.Error().find("the reply is larger than 1000 bytes (the setting \"maxReplyBytes\")"), std::string::npos) << big.Error();
    auto small = WebRequest::Get(server.Url("/small"));
    Run(small);
    EXPECT_EQ(small.Text().size(), 1000u);
    // Downloads go to a file only the user reads.
    const auto file = world.TempFolder() / "clip.bin";
    auto download = WebRequest::Download(server.Url("/small"), file);
    Run(download);
    // The mask keeps only the read, write and execute bits, and these must be exactly read and
    // write for the owner, with nothing for group or others.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(WebTest, DownloadReportsProgressAndRenamesOnlyAComplete2xx) {
    const std::string body(512 * 1024, 'v');
    server.Script("GET", "/clip.mp4", {TestReply::Json(200, body)});
    const auto file = world.TempFolder() / "clip.mp4";
    auto r = WebRequest::Download(server.Url("/clip.mp4"), file);
    r.Send();
    std::vector<double> seen;
    ASSERT_TRUE(world.StepUntil([&] {
        // Recorded on every poll, the last one included, so the list covers the run up to
        // completion.
        seen.push_back(r.DownloadProgress());
        return r.IsDone();
    }));
    EXPECT_EQ(r.Error(), "");
    EXPECT_DOUBLE_EQ(r.DownloadProgress(), 1);
    // Equal neighbours are allowed, as a frame may bring no new data, but progress must not go
    // back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(Files::ReadText(file), body);
    // The body went to the file and is not held in memory as well.
    EXPECT_TRUE(r.Text().empty());
    // Data is gathered under the name with .part and renamed at the end, so a finished download
    // leaves no such file.
    EXPECT_FALSE(Files::Exists(file.string() + ".part"));
}

TEST_F(WebTest, FailedDownloadsLeaveNoFileAndKeepAnOlderOne) {
    const std::string body(256 * 1024, 'w');
    struct Case {
        const char* name;
        TestReply reply;
    } cases[] = {
        {"notfound", TestReply::Json(404, "gone")},
        {"dropped", TestReply::DropMidBody(200, body)},
        {"reset", TestReply::Reset()},
    };
    // Each failure is tried on two targets: one that does not exist and one that holds an earlier
    // file. The single scripted reply serves both requests because the last one repeats.
    for (auto& c : cases) {
        const std::string path = std::string("/") + c.name;
        server.Script("GET", path, {c.reply});
        const auto fresh = world.TempFolder() / (std::string(c.name) + ".bin");
        const auto older = world.TempFolder() / (std::string(c.name) + ".old");
        ASSERT_TRUE(Files::WriteText(older, "previous"));
        auto r1 = WebRequest::Download(server.Url(path), fresh);
        auto r2 = WebRequest::Download(server.Url(path), older);
        Run(r1);
        Run(r2);
        EXPECT_TRUE(r1.IsNetworkError() || r1.IsHttpError()) << c.name;
        EXPECT_FALSE(Files::Exists(fresh)) << c.name;
        EXPECT_FALSE(Files::Exists(fresh.string() + ".part")) << c.name;
        // The old content survives because the target itself is touched only by the final rename,
        // which a failed download does not reach.
        EXPECT_EQ(Files::ReadText(older), "previous") << c.name;
        EXPECT_FALSE(Files::Exists(older.string() + ".part")) << c.name;
    }
    // A 404 keeps its body in memory.
    auto r = WebRequest::Download(server.Url("/notfound"), world.TempFolder() / "x");
    // The path still answers 404 from the loop above. An error body goes to Text and not to the
    // file, so the caller can read the server's reason.
    Run(r);
    EXPECT_EQ(r.ResponseCode(), 404);
    EXPECT_EQ(r.Text(), "gone");
}

TEST_F(WebTest, AbortedDownloadRemovesItsPartFile) {
    const auto file = world.TempFolder() / "big.bin";
    server.Script("GET", "/big", {TestReply::DropAfterHeaders(200, std::string(1 << 20, 'z'))});
    server.Script("GET", "/stall", {TestReply::Never()});
    auto r = WebRequest::Download(server.Url("/stall"), file);
    r.Send();
    // A few frames let the transfer get under way before it is cut off.
    world.Steps(5);
    r.Abort();
    EXPECT_FALSE(Files::Exists(file));
    // Checked right after Abort without another step, so the cleanup must have happened within the
    // call.
    EXPECT_FALSE(Files::Exists(file.string() + ".part"));
}

// Carries a routine that performs one request. The request is a local of the coroutine and lives
// in its frame, so ending the routine early also ends the request. The results are copied into
// fields because they must outlast that frame.
class Fetcher : public Behaviour {
public:
    std::string url;
    std::string text;
    long code = 0;
    bool finished = false;
    Routine Fetch() {
        auto request = WebRequest::Get(url);
        request.Send();
        // Suspends the routine until the request is done; a failed request resumes it too, so the
        // lines below run for any outcome.
        co_await request;
        text = request.Text();
        code = request.ResponseCode();
        // Set last, so whoever sees finished can rely on text and code.
        finished = true;
    }
};

TEST_F(WebTest, RoutinesAwaitRequests) {
    server.Script("GET", "/r", {TestReply::Delayed(0.05, TestReply::Json(200, "routine"))});
    auto* f = world.Create("fetcher")->AddComponent<Fetcher>();
    // The address must be set before the routine starts, as Fetch reads it on its first run.
    f->url = server.Url("/r");
    f->StartRoutine(f->Fetch());
    ASSERT_TRUE(world.StepUntil([&] { return f->finished; }));
    EXPECT_EQ(f->text, "routine");
    EXPECT_EQ(f->code, 200);
}

TEST_F(WebTest, DestroyingTheOwnerAbortsTheRequest) {
    server.Script("GET", "/never", {TestReply::Never()});
    auto* o = world.Create("fetcher");
    auto* f = o->AddComponent<Fetcher>();
    f->url = server.Url("/never");
    f->StartRoutine(f->Fetch());
    // Destroying the owner before the request went out would prove nothing, so the test waits
    // until the server has seen it. The callback steps the world meanwhile, since without frames
    // the request would not advance.
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10), [&] { world.Step(); }));
    world->Destroy(o);
    world.Steps(2);
    // No transfer may remain, though nobody called Abort: destroying the object has to reach the
    // routine and its request.
    EXPECT_EQ(Web::Transport().ActiveCount(), 0u);
}

// The table fixes what is replaced and what stays. Parameter names match whatever their case
// (Password), and a user and password before the host go as one. Host, port, fragment, flags
// without a value and an @ inside the path are kept.
TEST(WebAddress, RedactUrlRemovesCredentials) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"https://h/asr_xml?uuid=1&key=abc&topic=q", "https://h/asr_xml?uuid=1&key=REDACTED&topic=q"},
        {"https://h/p?access_token=t&user_token=u&apikey=k&Password=p", "https://h/p?access_token=REDACTED&user_token=REDACTED&apikey=REDACTED&Password=REDACTED"},
        {"https://user:pw@h:8080/p?a=1", "https://REDACTED@h:8080/p?a=1"},
        {"https://h/started-activity/0/completed?activityId=5&unit=2", "https://h/started-activity/0/completed?activityId=5&unit=2"},
        {"https://h/p?key=a#frag", "https://h/p?key=REDACTED#frag"},
        {"https://h/p?flag&sig=s", "https://h/p?flag&sig=REDACTED"},
        {"https://h/user@x/p", "https://h/user@x/p"},
    };
    for (auto& c : cases) EXPECT_EQ(RedactUrl(c.in), c.out) << c.in;
}

TEST(WebAddress, EscapingAndValidity) {
    // Escaping works on UTF-8 bytes, so é becomes the two escapes %C3%A9, while the marks ~ - _ .
    // stay as they are.
    EXPECT_EQ(WebRequest::EscapeUrl("a b&c=d/é~-_."), "a%20b%26c%3Dd%2F%C3%A9~-_.");
    for (const char* good : {"https://h/p?q=1", "http://127.0.0.1:8080/x"}) EXPECT_TRUE(WebRequest::IsValidUrl(good)) << good;
    // In turn: empty, no scheme, two schemes that are not web ones, no host, and a space in the
    // host.
    for (const char* bad : {"", "/started-activity", "file:///etc/passwd", "ftp://h/x", "https://", "http://h h/"})
        EXPECT_FALSE(WebRequest::IsValidUrl(bad)) << bad;
}

} // namespace

namespace {

TEST(WebPump, EachNewWorldPumpsRequestsSentInIt) {
    TestServer server;
    server.Script("GET", "/x", {TestReply::Json(200, "x")});
    for (int i = 0; i < 3; ++i) {
        // Made afresh in each round, so the pump must attach itself to the new world each time. If
        // it took this world for one it already served, the request would not advance and the wait
        // below would run out.
        TestWorld world; // often at the address of the one before
        auto r = WebRequest::Get(server.Url("/x"));
        r.Send();
        ASSERT_TRUE(world.StepUntil([&] { return r.IsDone(); })) << i;
        EXPECT_EQ(r.Text(), "x");
    }
}

} // namespace
