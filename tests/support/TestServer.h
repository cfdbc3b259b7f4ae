// A loopback HTTP server for tests: scripted replies per route, faults, a down mode and a request journal.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

struct TestReply {
    enum class Action {
        Answer,
        NeverAnswer,      // hold the connection open without a byte until the server stops
        DropAfterHeaders, // send the status and headers (with the body's length), then close
        DropMidBody,      // send the headers and half the body, then close
        Reset,            // reset the connection without an answer
        StallMidBody,     // send the headers and half the body, then hold the connection until the server stops
    };
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    double delaySeconds = 0;
    Action action = Action::Answer;

    static TestReply Json(int status, std::string body) { return {status, std::move(body), "application/json", {}, 0, Action::Answer}; }
    static TestReply Text(int status, std::string body) { return {status, std::move(body), "text/plain", {}, 0, Action::Answer}; }
    /// A 200 that carries the service's error object.
    static TestReply ErrorObject(std::string errorType, std::string errorMessage, int status = 200);
    static TestReply Delayed(double seconds, TestReply reply) {
        reply.delaySeconds = seconds;
        return reply;
    }
    static TestReply Never() { return {0, {}, {}, {}, 0, Action::NeverAnswer}; }
    static TestReply DropAfterHeaders(int status, std::string body) { return {status, std::move(body), "application/octet-stream", {}, 0, Action::DropAfterHeaders}; }
    static TestReply DropMidBody(int status, std::string body) { return {status, std::move(body), "application/octet-stream", {}, 0, Action::DropMidBody}; }
    static TestReply Reset() { return {0, {}, {}, {}, 0, Action::Reset}; }
    static TestReply StallMidBody(int status, std::string body) { return {status, std::move(body), "application/octet-stream", {}, 0, Action::StallMidBody}; }
};

struct TestFormPart {
    std::string name, content, fileName, contentType;
};

struct TestRequestRecord {
    std::string method, path, query; // query without "?", as sent
    std::multimap<std::string, std::string> headers; // names as sent
    std::string body;
    std::vector<TestFormPart> form; // multipart parts in arrival order
    std::string Header(const std::string& name) const; // case-insensitive, first value, "" if none
    bool HasHeader(const std::string& name) const;
};

/// Listens on 127.0.0.1 with an ephemeral port in its own threads. Routes match a method and an exact
/// path (a path ending in "*" matches the prefix). A route answers from its script in order, the last
/// reply repeating; a route with a handler and an empty script asks the handler (on a server thread, so
/// it guards what it shares); anything else is 404. Each connection carries one request.
class TestServer {
public:
    using Handler = std::function<TestReply(const TestRequestRecord&)>;

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int Port() const { return port_; }
    /// "http://127.0.0.1:<port>" followed by the path.
    std::string Url(const std::string& path = "") const;

    void Script(const std::string& method, const std::string& path, std::vector<TestReply> replies);
    void Handle(const std::string& method, const std::string& path, Handler handler);
    void ClearRoutes();

    /// While down, connections are refused (the port stays reserved, so nothing else takes it).
    void SetDown(bool down);
    bool IsDown() const { return down_; }

    std::vector<TestRequestRecord> Journal() const;
    std::size_t RequestCount() const;
    void ClearJournal();
    /// Waits until at least n requests arrived, calling pump between looks (a test steps its world there).
    bool WaitForRequests(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10),
                         const std::function<void()>& pump = {});

private:
    struct Route {
        std::string method, path;
        std::deque<TestReply> script;
        Handler handler;
    };
    void Start();
    void Stop();
    TestReply Pick(const TestRequestRecord& record);
    bool Sleep(double seconds); // false once the server stops

    int reserve_ = -1;
    int port_ = 0;
    bool down_ = false;
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<std::thread> thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<Route> routes_;
    std::vector<TestRequestRecord> journal_;
};

} // namespace testing_support
