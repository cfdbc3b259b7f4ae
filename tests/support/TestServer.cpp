/*
 * Runs a real HTTP server on a loopback port and lets a test decide how each request ends, broken
 * connections included. A request arrives on a server thread, is written to the journal, gets its
 * reply from Pick, and is then answered, delayed, reset or cut short. The test's thread meanwhile
 * changes routes and reads the journal, so routes_, journal_ and stopping_ are guarded by mutex_,
 * and changed_ signals new requests and shutdown. Start and Stop can alternate through SetDown:
 * port, routes and journal outlive the listener, which is built anew each time.
 */
#include "support/TestServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {
namespace {

/// The accepted socket of a request, found by its two ports (httplib does not hand it to handlers).
int FindSocket(int localPort, int remotePort) {
    // Descriptors 0 to 2 are the standard streams. One at 4096 or above is not found and the
    // result is -1.
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in local{}, remote{};
        socklen_t n = sizeof local;
        // Files and other descriptors that aren't sockets fail here. The reserving socket shares
        // the local port but has no peer, so it drops out at getpeername.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &n) != 0 || local.sin_family != AF_INET) continue;
        // The call above overwrote n with the length it returned, so it is set again.
        n = sizeof remote;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &n) != 0) continue;
        // Both ports are needed, since all connections to the server share the local one. A client
        // socket in the same process has the two swapped and so doesn't match.
        if (ntohs(local.sin_port) == localPort && ntohs(remote.sin_port) == remotePort) return fd;
    }
    return -1;
}

bool Matches(const std::string& pattern, const std::string& path) {
    if (!pattern.empty() && pattern.back() == '*') return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == path;
}

} // namespace

TestReply TestReply::ErrorObject(std::string errorType, std::string errorMessage, int status) {
    // Test texts are plain words; no escaping needed beyond quotes.
    return Json(status, "{\"errorType\":\"" + errorType + "\",\"errorMessage\":\"" + errorMessage + "\",\"stackTrace\":[]}");
}

// Ignores case in the name and returns the first match. An absent header and one with an empty
// value both give an empty text; HasHeader tells them apart.
std::string TestRequestRecord::Header(const std::string& name) const {
    for (auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return {};
}

bool TestRequestRecord::HasHeader(const std::string& name) const {
    for (auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return true;
    return false;
}

// SIGPIPE is ignored for the whole process and stays so: writing to a connection the client has
// closed then returns an error instead of ending the test program.
TestServer::TestServer() {
    ::signal(SIGPIPE, SIG_IGN);
    // The reserving socket is bound but never listens: it holds the port while the server is down,
    // and a connection to a bound, non-listening port is refused.
    reserve_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(reserve_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back. Servers in parallel
    // test runs thus don't compete for a fixed number.
    a.sin_port = 0;
    socklen_t n = sizeof a;
    if (::bind(reserve_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(reserve_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        throw std::runtime_error("test server: cannot reserve a port");
    port_ = ntohs(a.sin_port);
    Start();
}

// The listener goes first and the reserving socket last, so the port stays held until nothing
// serves on it.
TestServer::~TestServer() {
    Stop();
    ::close(reserve_);
}

std::string TestServer::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

void TestServer::Start() {
    server_ = std::make_unique<httplib::Server>();
    // Each connection carries one request, so a reset or cut-off reply can't affect a later
    // request on the same connection.
    server_->set_keep_alive_max_count(1);
    // Address reuse (not port reuse) lets the listener share the port with the reserving socket.
    server_->set_socket_options([](int sock) {
        int one = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    });
    auto serve = [this](const httplib::Request& req, httplib::Response& res, TestRequestRecord record) {
        record.method = req.method;
        record.path = req.path;
        if (auto q = req.target.find('?'); q != std::string::npos) record.query = req.target.substr(q + 1);
        for (auto& [k, v] : req.headers) record.headers.emplace(k, v);
        {
            // Journaled before the reply is chosen, so requests that are delayed, reset or never
            // answered are counted too. A test woken by this may therefore run before the client
            // has its answer.
            std::lock_guard lock(mutex_);
            journal_.push_back(record);
        }
        changed_.notify_all();
        TestReply reply = Pick(record);
        if (reply.delaySeconds > 0 && !Sleep(reply.delaySeconds)) return;
        using A = TestReply::Action;
        switch (reply.action) {
        case A::NeverAnswer:
            // Sleep caps this at 1e6 seconds, over eleven days, so in practice Stop ends the wait.
            Sleep(1e9);
            res.status = 503;
            return;
        case A::Reset:
            // If the socket isn't found, the client receives the plain 500 set below instead of a
            // reset.
            if (int fd = FindSocket(port_, req.remote_port); fd >= 0) {
                sockaddr unspec{};
                unspec.sa_family = AF_UNSPEC;
                ::connect(fd, &unspec, sizeof unspec); // disconnecting an open connection sends a reset
            }
            res.status = 500;
            return;
        case A::DropAfterHeaders:
        case A::DropMidBody:
        case A::StallMidBody: {
            res.status = reply.status;
            // Half the body, rounded down: of 10 bytes 5 are sent, of a single byte none. The full
            // size is still announced, so the client can tell that the body is incomplete.
            const std::size_t sent = reply.action == A::DropAfterHeaders ? 0 : reply.body.size() / 2;
            const bool stall = reply.action == A::StallMidBody;
            // The provider runs after this handler has returned, so the body is held by a shared
            // pointer the lambda keeps.
            auto body = std::make_shared<std::string>(std::move(reply.body));
            res.set_content_provider(body->size(), reply.contentType, [this, body, sent, stall](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset == 0 && sent > 0) sink.write(body->data(), sent);
                if (stall) Sleep(1e9);
                return false; // the connection closes here
            });
            return;
        }
        case A::Answer:
            res.status = reply.status;
            for (auto& [k, v] : reply.headers) res.set_header(k, v);
            res.set_content(reply.body, reply.contentType);
            return;
        }
    };
    auto plain = [serve](const httplib::Request& req, httplib::Response& res) { serve(req, res, {}); };
    // Multipart requests fill record.form and leave record.body empty; other requests do the
    // opposite.
    auto withBody = [serve](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        TestRequestRecord record;
        if (req.is_multipart_form_data()) {
            reader(
                [&](const httplib::MultipartFormData& part) {
                    record.form.push_back({part.name, {}, part.filename, part.content_type});
                    return true;
                },
                [&](const char* data, std::size_t n) {
                    // A part's content can arrive in several chunks, and each belongs to the part
                    // announced last.
                    if (!record.form.empty()) record.form.back().content.append(data, n);
                    return true;
                });
        } else {
            reader([&](const char* data, std::size_t n) {
                record.body.append(data, n);
                return true;
            });
        }
        serve(req, res, std::move(record));
    };
    // The patterns accept any path because routing happens in Pick, which lets a test change
    // routes while the server runs.
    server_->Get(".*", plain);
    server_->Options(".*", plain);
    server_->Post(".*", withBody);
    server_->Put(".*", withBody);
    server_->Patch(".*", withBody);
    server_->Delete(".*", withBody);
    // Binding on the caller's thread lets a failure reach the caller as an exception, which one
    // thrown on the new thread could not.
    if (!server_->bind_to_port("127.0.0.1", port_)) throw std::runtime_error("test server: cannot listen");
    thread_ = std::make_unique<std::thread>([s = server_.get()] { s->listen_after_bind(); });
    // stop() is ignored until the loop runs, so wait for it.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Sleeping handlers are woken before the join, as the listening thread waits for its workers and a
// NeverAnswer request would hold it up. The server object is destroyed only after the join because
// the thread uses it through a plain pointer. Calling this when already stopped does nothing.
void TestServer::Stop() {
    if (!server_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    thread_->join();
    thread_.reset();
    server_.reset();
    std::lock_guard lock(mutex_);
    // Cleared only once no handler is left; if it stayed set, delays after the next Start would
    // end at once.
    stopping_ = false;
}

// Returns true when the full time has passed and false when Stop cut it short. New requests also
// signal changed_, but the predicate sends the wait back to sleep. The cap keeps huge values from
// overflowing the clock's integer duration.
bool TestServer::Sleep(double seconds) {
    std::unique_lock lock(mutex_);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(std::min(seconds, 1e6)));
    changed_.wait_until(lock, until, [this] { return stopping_; });
    return !stopping_;
}

void TestServer::SetDown(bool down) {
    if (down == down_) return;
    down_ = down;
    if (down)
        Stop();
    else
        Start();
}

// Replaces the script of a route with the same method and pattern text and keeps its handler. A
// new route goes to the end, behind earlier ones that may match the same path.
void TestServer::Script(const std::string& method, const std::string& path, std::vector<TestReply> replies) {
    std::lock_guard lock(mutex_);
    for (auto& r : routes_)
        if (r.method == method && r.path == path) {
            r.script.assign(replies.begin(), replies.end());
            return;
        }
    routes_.push_back(Route{method, path, {replies.begin(), replies.end()}, {}});
}

void TestServer::Handle(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    for (auto& r : routes_)
        if (r.method == method && r.path == path) {
            r.handler = std::move(handler);
            return;
        }
    routes_.push_back(Route{method, path, {}, std::move(handler)});
}

void TestServer::ClearRoutes() {
    std::lock_guard lock(mutex_);
    routes_.clear();
}

// The first matching route that has a reply wins, and its script goes before its handler. A route
// with neither is passed over in favour of later ones.
TestReply TestServer::Pick(const TestRequestRecord& record) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        for (auto& r : routes_) {
            if (r.method != record.method || !Matches(r.path, record.path)) continue;
            if (!r.script.empty()) {
                TestReply reply = r.script.front();
                // The last reply stays and repeats: a script of A, B answers A, B, B and so on.
                if (r.script.size() > 1) r.script.pop_front();
                return reply;
            }
            if (r.handler) {
                handler = r.handler;
                break;
            }
        }
    }
    // Called without the lock, so a handler may itself use Script or Journal, which take it.
    if (handler) return handler(record);
    return TestReply::Text(404, "no route");
}

std::vector<TestRequestRecord> TestServer::Journal() const {
    std::lock_guard lock(mutex_);
    return journal_;
}

std::size_t TestServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return journal_.size();
}

void TestServer::ClearJournal() {
    std::lock_guard lock(mutex_);
    journal_.clear();
}

// Here n is the total in the journal since it was last cleared, not the number of further
// requests.
bool TestServer::WaitForRequests(std::size_t n, std::chrono::milliseconds timeout, const std::function<void()>& pump) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (journal_.size() >= n) return true;
            if (pump) {
                // Short waits let pump run about every 2 ms on this thread, outside the lock, for
                // clients that progress only when pumped.
                changed_.wait_for(lock, std::chrono::milliseconds(2));
            } else {
                changed_.wait_until(lock, until, [&] { return journal_.size() >= n; });
            }
            if (journal_.size() >= n) return true;
        }
        if (std::chrono::steady_clock::now() >= until) return false;
        if (pump) pump();
    }
}

} // namespace testing_support
