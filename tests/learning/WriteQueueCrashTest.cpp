#include "WriteQueueFixture.h"

#include "support/FileFaults.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>

using namespace write_queue_test;

namespace {

/// What the server saw: each body's replies in arrival order. The first arrival of a body listed in
/// failFirst is answered 500, so that the walk passes through a re-queue.
struct Delivery {
    std::mutex mutex;
    std::vector<std::string> arrivals;
    std::map<std::string, int> delivered; // 2xx replies per body
    std::set<std::string> failFirst;

    void Serve(TestServer& server) {
        server.Handle("POST", "/uslive/w", [this](const TestRequestRecord& r) {
            std::lock_guard lock(mutex);
            const bool first = std::find(arrivals.begin(), arrivals.end(), r.body) == arrivals.end();
            arrivals.push_back(r.body);
            if (first && failFirst.count(r.body)) return TestReply::Json(500, "{}");
            ++delivered[r.body];
            return TestReply::Json(200, "{}");
        });
    }
    /// Every body is delivered, and first seen in the order given.
    void ExpectDeliveredOldestFirst(const std::vector<std::string>& bodies) {
        std::lock_guard lock(mutex);
        std::vector<std::string> firstSeen;
        for (const std::string& b : arrivals)
            if (std::find(bodies.begin(), bodies.end(), b) != bodies.end() &&
                std::find(firstSeen.begin(), firstSeen.end(), b) == firstSeen.end())
                firstSeen.push_back(b);
        EXPECT_EQ(firstSeen, bodies);
        for (const std::string& b : bodies) EXPECT_GE(delivered[b], 1) << b;
    }
};

} // namespace

TEST(WriteQueueCrash, EveryQueuedWriteSurvivesTheDiskStoppingAtAnyStep) {
    TestServer server;
    server.Script("GET", "/uslive/clients", {TestReply::Json(200, "[]")});
    for (const engine::FileFault fault : {engine::FileFault::Crash, engine::FileFault::Fail}) {
        for (int at = 0;; ++at) {
            SCOPED_TRACE((fault == engine::FileFault::Crash ? "crash at step " : "failure at step ") + std::to_string(at));
            Delivery delivery;
            delivery.failFirst = {"\"b\""};
            server.ClearRoutes();
            server.Script("GET", "/uslive/clients", {TestReply::Json(200, "[]")});
            delivery.Serve(server);
            TestWorld w;
            CloudAtServer cloud(server);

            // Queue a, b (which fails once, so goes round again), x (dies at once) and c with the fault armed.
            std::vector<std::string> returned;
            bool deadReturned = false, fired = false;
            {
                testing_support::ScopedFileFault f(at, fault);
                for (const std::string body : {"\"a\"", "\"b\"", "\"x\"", "\"c\""}) {
                    const bool before = f.Fired();
                    Writer().Enqueue(body, body == "\"x\"" ? std::string("not an address") : server.Url("/uslive/w"), "POST");
                    const bool firedHere = fault == engine::FileFault::Crash ? f.Fired() : f.Fired() && !before;
                    if (firedHere) continue;
                    if (body == "\"x\"")
                        deadReturned = true;
                    else
                        returned.push_back(body);
                }
                // A crash ends the process: nothing of this writer runs after it.
                Drive(w, [&] { return Idle() || (fault == engine::FileFault::Crash && f.Fired()); }, 1.0, 10);
                fired = f.Fired();
                Restart(w);
            }
            // A new writer on the same folder.
            Writer();
            ASSERT_TRUE(Drive(w, [&] { return Idle(); }, 1.0, 10));
            delivery.ExpectDeliveredOldestFirst(returned);
            EXPECT_TRUE(Names(QueueFolder(), ".json").empty());
            if (deadReturned) {
                const auto dead = DeadWrites();
                EXPECT_TRUE(std::any_of(dead.begin(), dead.end(), [](const PendingWrite& d) { return d.Url == "not an address"; }));
            }
            if (!fired || ::testing::Test::HasFailure()) break;
        }
    }
}

namespace {

int ThreadCount() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) n += e.is_directory() ? 1 : 0;
    return n;
}

/// One writer process: queues `count` numbered writes (reporting each number once its enqueue returned)
/// while its worker sends, then drives until idle and exits.
[[noreturn]] void RunWriter(int port, int first, int count, const std::string& folder, int reportFd) {
    TestWorld w;
    engine::Folders::SetPersistentData(folder);
    nlohmann::json s;
    s["region"]["global"]["apiHost"] = "http://127.0.0.1:" + std::to_string(port);
    engine::Settings::Use(s);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/uslive/w";
    Writer();
    for (int frame = 0; frame < count * 2 || !Idle(); ++frame) {
        if (frame % 2 == 0 && frame / 2 < count) {
            const int id = first + frame / 2;
            Writer().Enqueue("{\"id\":" + std::to_string(id) + "}", url, "POST");
            if (::write(reportFd, &id, sizeof id) != sizeof id) std::_Exit(2);
        }
        w.Step(1.0);
        ::usleep(300);
    }
    std::_Exit(0);
}

/// Forks writers on request; it is forked itself before the test starts any thread, so its children
/// can run the engine. A request is {port, first, count}; the answer is the child's pid.
[[noreturn]] void RunLauncher(int requests, int answers, int reportFd, const std::string& folder) {
    ::signal(SIGCHLD, SIG_IGN); // killed children need no reaping
    int request[3];
    while (::read(requests, request, sizeof request) == sizeof request) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(requests);
            ::close(answers);
            RunWriter(request[0], request[1], request[2], folder, reportFd);
        }
        if (::write(answers, &child, sizeof child) != sizeof child) break;
    }
    std::_Exit(0);
}

} // namespace

TEST(WriteQueueCrash, AWriterKilledAtRandomPointsLosesNoQueuedWrite) {
    if (ThreadCount() != 1) GTEST_SKIP() << "forks only from a single-threaded process (run this test alone)";
    char pattern[] = "/tmp/zs-writequeue-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    int requests[2], answers[2], reports[2];
    ASSERT_EQ(::pipe(requests), 0);
    ASSERT_EQ(::pipe(answers), 0);
    ASSERT_EQ(::pipe(reports), 0);
    const pid_t launcher = ::fork();
    ASSERT_GE(launcher, 0);
    if (launcher == 0) {
        ::close(requests[1]);
        ::close(answers[0]);
        ::close(reports[0]);
        RunLauncher(requests[0], answers[1], reports[1], folder);
    }
    ::close(requests[0]);
    ::close(answers[1]);
    ::close(reports[1]);

    TestServer server;
    server.Script("GET", "/uslive/clients", {TestReply::Json(200, "[]")});
    Delivery delivery;
    for (int id = 0; id < 1000; id += 4) delivery.failFirst.insert("{\"id\":" + std::to_string(id) + "}");
    delivery.Serve(server);

    // Every number whose enqueue returned, in order: the pipe keeps the writers' order, so what is read
    // during the rounds and what is read after them join up.
    std::vector<std::string> returned;
    auto readReport = [&] {
        int id = 0;
        if (::read(reports[0], &id, sizeof id) != sizeof id) return false;
        returned.push_back("{\"id\":" + std::to_string(id) + "}");
        return true;
    };
    std::mt19937 random(17);
    constexpr int kRounds = 12, kPerRound = 25;
    for (int round = 0; round < kRounds; ++round) {
        const int request[3] = {server.Port(), round * kPerRound, kPerRound};
        ASSERT_EQ(::write(requests[1], request, sizeof request), static_cast<ssize_t>(sizeof request));
        pid_t child = 0;
        ASSERT_EQ(::read(answers[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
        ASSERT_GT(child, 0);
        // The kill comes at a random point after the writer's first queued write, however slowly a busy
        // machine starts it.
        pollfd ready{reports[0], POLLIN, 0};
        if (::poll(&ready, 1, 20'000) == 1) readReport();
        ::usleep(std::uniform_int_distribution<int>(0, 230'000)(random));
        ::kill(child, SIGKILL);
    }
    ::close(requests[1]);
    ::close(answers[0]);
    ::waitpid(launcher, nullptr, 0);
    while (readReport()) {
    } // ends once the writers are all gone
    ::close(reports[0]);
    EXPECT_GE(returned.size(), static_cast<std::size_t>(kRounds)); // every writer got somewhere

    {
        TestWorld w;
        engine::Folders::SetPersistentData(folder);
        CloudAtServer cloud(server);
        Writer();
        ASSERT_TRUE(Drive(w, [&] { return Idle(); }, 1.0, 30));
        delivery.ExpectDeliveredOldestFirst(returned);
        EXPECT_TRUE(Names(QueueFolder(), ".json").empty());
    }
    std::filesystem::remove_all(folder);
}
