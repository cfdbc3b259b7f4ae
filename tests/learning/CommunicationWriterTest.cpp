/*
 * Exercises a queue of HTTP writes that is kept on disk and sent in the background, against a
 * scripted server. Most tests enqueue writes, step the world until the writer is idle, then
 * compare the requests received with the files left in the queue and dead folders. A write is a
 * numbered JSON file holding its own address, token, method and failure count, so it does not
 * depend on the current session or on the writer that queued it. Delivery removes the file, a
 * failure moves it behind the others, and the fifth failure moves it to the dead folder, from
 * which it is revived once.
 */
#include "WriteQueueFixture.h"

#include "support/FakeCloud.h"

#include "learning/course/CourseConfigSettings.h"
#include "learning/service/ServiceManager.h"
#include "learning/session/StudentSessionManager.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>

using namespace write_queue_test;

namespace {

class WriteQueue : public ::testing::Test {
protected:
    TestServer server;
    TestWorld w;
    // Built from server, so it must be declared after it; members are constructed in the order of
    // their declaration.
    CloudAtServer cloud{server};

    // This is the address the writer asks when it checks the connection. Answering it means that a
    // write left without a reply counts as failed, unless a test scripts the route otherwise.
    void SetUp() override { server.Script("GET", "/uslive/clients", {TestReply::Json(200, "[]")}); }

    std::string WriteUrl() const { return server.Url("/uslive/w"); }
    // Lists every attempt in order of arrival, failed ones included, so a write that is retried
    // appears once per try.
    std::vector<std::string> Bodies() const {
        std::vector<std::string> out;
        for (const auto& r : Sent(server, "/uslive/w")) out.push_back(r.body);
        return out;
    }
    // Sets a session that carries nothing but the token. The token is what a queued write takes
    // from the session at the time of Enqueue.
    void SetToken(std::optional<std::string> token) {
        auto session = std::make_shared<ZestLib::StudentSession>();
        session->Token = std::move(token);
        ZestLib::StudentSessionManager::Instance()->SetFromSession(session);
    }
    /// Answers 500 to the bodies listed, as often as listed; 200 to everything else.
    void FailBodies(std::multiset<std::string> failures) {
        // The handler runs after this method has returned, so it shares ownership of the state.
        // The mutex guards the set should requests be handled on another thread. The pair is built
        // in place and filled afterwards because a mutex can be neither copied nor moved.
        auto state = std::make_shared<std::pair<std::mutex, std::multiset<std::string>>>();
        state->second = std::move(failures);
        server.Handle("POST", "/uslive/w", [state](const TestRequestRecord& r) {
            std::lock_guard lock(state->first);
            auto it = state->second.find(r.body);
            if (it == state->second.end()) return TestReply::Json(200, "{}");
            // Erasing by iterator removes one occurrence; erasing by value would remove all equal
            // ones. With "a" listed twice, the first two sends of it get 500 and the third gets
            // 200.
            state->second.erase(it);
            return TestReply::Json(500, "{}");
        });
    }
};

struct Body {
    int n = 0;
};
// The JSON library finds this by argument-dependent lookup, so it has to stay in Body's namespace.
// The nested braces make an object: Body{2} becomes {"n":2}.
void to_json(engine::Json& j, const Body& b) { j = {{"n", b.n}}; }

} // namespace

TEST_F(WriteQueue, SendsOldestFirstWithTheTokenOfTheSessionThatQueuedIt) {
    server.Script("POST", "/uslive/w", {TestReply::Json(200, "{}")});
    server.Script("DELETE", "/uslive/w", {TestReply::Json(200, "{}")});
    SetToken("first-token");
    Writer().Enqueue(std::string("{\"a\":1}"), WriteUrl(), "POST");
    SetToken("second-token");
    Writer().Enqueue(Body{2}, WriteUrl(), "DELETE");
    // All three writes are queued before any is sent. A token read at sending time would therefore
    // be missing from every request.
    ZestLib::StudentSessionManager::Instance()->SetFromSession(nullptr);
    Writer().Enqueue(std::string("{}"), WriteUrl(), "");

    // Queued as files before anything is sent.
    EXPECT_EQ(Names(QueueFolder()), (std::vector<std::string>{"0.json", "1.json", "2.json"}));
    // Compared as text, so the order of the fields counts too. The item is itself JSON kept as a
    // string, hence its escaped quotation marks.
    EXPECT_EQ(*engine::Files::ReadText(QueueFolder() / "0.json"),
              R"({"Item":"{\"a\":1}","Url":")" + WriteUrl() + R"(","Token":"first-token","Method":"POST","failedAttempts":0})");
    // The file contains a bearer token, so other users of the machine must not be able to read it.
    EXPECT_EQ(std::filesystem::status(QueueFolder() / "0.json").permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);

    ASSERT_TRUE(Drive(w, [&] { return Idle(); }));
    const auto sent = Sent(server, "/uslive/w");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "{\"a\":1}");
    EXPECT_EQ(sent[0].Header("Authorization"), "Bearer first-token");
    EXPECT_EQ(sent[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(sent[1].method, "DELETE");
    EXPECT_EQ(sent[1].body, "{\"n\":2}");
    EXPECT_EQ(sent[1].Header("Authorization"), "Bearer second-token");
    EXPECT_EQ(sent[2].method, "POST"); // no method given
    EXPECT_TRUE(Names(QueueFolder()).empty());
    // "-token" is the shared ending of both tokens used here, so a single search finds either of
    // them in a log line.
    for (const auto& entry : w.Log()) EXPECT_EQ(entry.message.find("-token"), std::string::npos) << entry.message;
}

TEST_F(WriteQueue, WritesTheDiskRefusesWaitInMemoryAndAreDeliveredInOrderOnceItHasRoom) {
    server.Script("POST", "/uslive/w", {TestReply::Json(200, "{}")});
    // Queued while the disk still accepts writes, so this one has a file and the next three do
    // not.
    Writer().Enqueue(std::string("\"a\""), WriteUrl(), "POST");
    // Makes only the write step of file operations fail. The destructor removes the hook even when
    // an ASSERT leaves the scope early, so the fault cannot leak into later tests.
    struct FullDisk {
        FullDisk() {
            engine::Files::SetFaultHook([](engine::FileStep step, const std::filesystem::path&) {
                return step == engine::FileStep::Write ? engine::FileFault::Fail : engine::FileFault::None;
            });
        }
        ~FullDisk() { engine::Files::SetFaultHook(nullptr); }
    };
    {
        const FullDisk full;
        for (const char* body : {"\"b\"", "\"c\"", "\"d\""}) Writer().Enqueue(std::string(body), WriteUrl(), "POST");
        EXPECT_EQ(Writer().HeldInMemory(), 3u);
        EXPECT_EQ(w.CountLog(engine::LogType::Error, "writes wait in memory"), 1); // once, not per write
        // The write already on disk still goes out, though the disk refuses new ones; after it the
        // writer pauses.
        ASSERT_TRUE(Drive(w, [&] { return Bodies().size() == 1 && Writer().BackoffSeconds() > 0; }));
        // 100 steps of 0.5 s are 50 s of stepped time, during which nothing held may be dropped.
        w.Steps(100, 0.5); // retries while the disk is full keep everything held
        EXPECT_EQ(Writer().HeldInMemory(), 3u);
    }
    ASSERT_TRUE(Drive(w, [&] { return Idle() && Writer().HeldInMemory() == 0; }));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"\"a\"", "\"b\"", "\"c\"", "\"d\""}));
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "writes wait in memory"), 1);
}

TEST_F(WriteQueue, AFailedWriteGoesBehindTheOthersAndTheWorkerPausesBeforeTheNextSend) {
    FailBodies({"\"a\""});
    Writer().Enqueue(std::string("\"a\""), WriteUrl(), "POST");
    Writer().Enqueue(std::string("\"b\""), WriteUrl(), "POST");
    ASSERT_TRUE(Drive(w, [&] { return Bodies().size() == 1 && Writer().BackoffSeconds() > 0; }));
    // "a" was 0.json. After its failure it is stored under the next free number, 2, which puts it
    // behind "b" in 1.json.
    EXPECT_EQ(Names(QueueFolder()), (std::vector<std::string>{"1.json", "2.json"}));
    EXPECT_EQ(PendingWrite::Parse(*engine::Files::ReadText(QueueFolder() / "2.json")).failedAttempts, 1);

    // 19 steps of 0.5 s make 9.5 s. The short real sleep gives a request sent too early the chance
    // to reach the server and be counted.
    for (int i = 0; i < 19; ++i) { // short of the pause: nothing more is sent
        w.Step(0.5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Bodies().size(), 1u);
    ASSERT_TRUE(Drive(w, [&] { return Idle(); }));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"\"a\"", "\"b\"", "\"a\""}));
    EXPECT_EQ(Writer().BackoffSeconds(), 0); // a success ends the pause
}

TEST_F(WriteQueue, AWriteDiesOnItsFifthFailureAndDeadWritesAreRevivedOnce) {
    // Eight failures are more than are used: five for the first life of the write and one after
    // its revival. The two left over would make a further, unwanted revival fail as well.
    FailBodies({"\"a\"", "\"a\"", "\"a\"", "\"a\"", "\"a\"", "\"a\"", "\"a\"", "\"a\""});
    Writer().Enqueue(std::string("\"a\""), WriteUrl(), "POST");
    ASSERT_TRUE(Drive(w, [&] { return Idle(); }, 1.0));
    EXPECT_EQ(Bodies().size(), 5u);
    auto dead = DeadWrites();
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(dead[0].failedAttempts, 5);
    EXPECT_EQ(dead[0].Item, "\"a\"");
    EXPECT_TRUE(engine::Files::Exists(DeadFolder() / "Revival.txt")); // written at the first start

    // Without the mark, the next start puts the dead write back behind the new one; it dies at once again.
    ASSERT_TRUE(engine::Files::Delete(DeadFolder() / "Revival.txt"));
    Writer().Enqueue(std::string("\"b\""), WriteUrl(), "POST");
    ASSERT_TRUE(Drive(w, [&] { return Idle(); }, 1.0));
    // The revived write comes after "b" because it is put behind what is already queued.
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"\"a\"", "\"a\"", "\"a\"", "\"a\"", "\"a\"", "\"b\"", "\"a\""}));
    dead = DeadWrites();
    ASSERT_EQ(dead.size(), 1u);
    // The count carries on through the revival, from 5 to 6. It is already at the limit, so one
    // more failure is enough to end the write.
    EXPECT_EQ(dead[0].failedAttempts, 6);

    // Revived once only.
    Writer().Enqueue(std::string("\"c\""), WriteUrl(), "POST");
    ASSERT_TRUE(Drive(w, [&] { return Idle(); }, 1.0));
    EXPECT_EQ(Bodies().back(), "\"c\"");
    // Five first attempts, then "b" and the revived "a", then "c": 5 + 2 + 1. The dead write was
    // not sent again.
    EXPECT_EQ(Bodies().size(), 8u);
    EXPECT_EQ(DeadWrites().size(), 1u);
}

TEST_F(WriteQueue, WritesThatCannotBeBuiltDieAtOnceAndKeepTheirOwnFiles) {
    server.Script("POST", "/uslive/w", {TestReply::Json(200, "{}")});
    // Earlier dead letters named for this second and the next few, which the new ones must not replace.
    ASSERT_TRUE(engine::Files::MakeFolder(DeadFolder()));
    // With the mark present, the start does not revive anything, so the earlier files stay in the
    // dead folder and are not taken for writes.
    ASSERT_TRUE(engine::Files::WriteText(DeadFolder() / "Revival.txt", "done"));
    std::set<std::string> earlier;
    // Covers four seconds, from t to t + 3, because the new dead letters are named by the second
    // in which they die.
    for (std::time_t t = std::time(nullptr), end = t + 4; t < end; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        earlier.insert(CommunicationWriter::DeadMessageTimeText(local) + ".json");
        ASSERT_TRUE(engine::Files::WriteText(DeadFolder() / *earlier.rbegin(), "earlier"));
    }

    // The first address cannot be parsed as one, the second has a scheme the writer does not send
    // to. Neither may keep the valid write behind them from being delivered.
    Writer().Enqueue(std::string("\"x\""), "not an address", "POST");
    Writer().Enqueue(std::string("\"y\""), "ftp://host/file", "POST");
    Writer().Enqueue(std::string("\"z\""), WriteUrl(), "POST");
    ASSERT_TRUE(Drive(w, [&] { return Idle(); }));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"\"z\""}));

    std::set<std::string> urls;
    for (const std::string& name : Names(DeadFolder(), ".json")) {
        const std::string text = *engine::Files::ReadText(DeadFolder() / name);
        if (earlier.count(name)) {
            EXPECT_EQ(text, "earlier") << name;
            continue;
        }
        const PendingWrite dead = PendingWrite::Parse(text);
        // One failure instead of five: trying again could not make such an address usable.
        EXPECT_EQ(dead.failedAttempts, 1);
        urls.insert(dead.Url);
    }
    // Both addresses must be found, so two writes that die within the same second may not
    // overwrite each other's file.
    EXPECT_EQ(urls, (std::set<std::string>{"not an address", "ftp://host/file"}));
}

TEST_F(WriteQueue, RevivalTakesTheDeadWritesByAgeThenName) {
    server.Script("POST", "/uslive/w", {TestReply::Json(200, "{}")});
    ASSERT_TRUE(engine::Files::MakeFolder(DeadFolder()));
    const auto now = std::filesystem::file_time_type::clock::now();
    struct Dead {
        const char* name;
        const char* item;
        int minutesAgo;
    };
    // The names are chosen so that name order alone, a b c d, would give another result. By age c
    // comes first with 9 minutes, then b and d, which tie at 5 and fall back to their names, then
    // a. The file ending in .unreadable is the oldest and would lead if it were revived.
    for (const Dead& d : {Dead{"a.json", "\"newest\"", 1}, Dead{"c.json", "\"oldest\"", 9}, Dead{"b.json", "\"older\"", 5},
                          Dead{"d.json", "\"older too\"", 5}, Dead{"e.json.unreadable", "\"aside\"", 20}}) {
        const auto path = DeadFolder() / d.name;
        ASSERT_TRUE(engine::Files::WriteText(path, PendingWrite{d.item, WriteUrl(), std::nullopt, "POST", 5}.ToText()));
        // Must follow the writing of the file, which sets the time to the present.
        std::filesystem::last_write_time(path, now - std::chrono::minutes(d.minutesAgo));
    }
    Writer().Enqueue(std::string("\"new\""), WriteUrl(), "POST");
    ASSERT_TRUE(Drive(w, [&] { return Idle(); }));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"\"new\"", "\"oldest\"", "\"older\"", "\"older too\"", "\"newest\""}));
    // The revived files are gone from the dead folder, and the mark now records that the revival
    // has taken place.
    EXPECT_EQ(Names(DeadFolder()), (std::vector<std::string>{"Revival.txt", "e.json.unreadable"}));
}

TEST(WriteQueueNames, DeadLettersAreNamedByLocalTime) {
    std::tm t{};
    t.tm_year = 2019 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March. The day comes before the
    // month, and the month is not padded: 7 March gives 07-3. The other parts have at least two
    // digits.
    EXPECT_EQ(CommunicationWriter::DeadMessageTimeText(t), "2019-07-3--14-05-09");
    t.tm_mon = 11;
    t.tm_mday = 25;
    t.tm_hour = 0;
    EXPECT_EQ(CommunicationWriter::DeadMessageTimeText(t), "2019-25-12--00-05-09");
}

TEST_F(WriteQueue, AnUnreadableFileIsSetAsideAndTheRestIsDeliveredAcrossGaps) {
    server.Script("POST", "/uslive/w", {TestReply::Json(200, "{}")});
    ASSERT_TRUE(engine::Files::MakeFolder(QueueFolder()));
    auto file = [&](const std::string& item) { return PendingWrite{item, WriteUrl(), "t", "POST", 0}.ToText(); };
    ASSERT_TRUE(engine::Files::WriteText(QueueFolder() / "3.json", file("\"a\"")));
    // Cut after 30 characters, which leaves incomplete JSON, like a file whose writing was
    // interrupted.
    ASSERT_TRUE(engine::Files::WriteText(QueueFolder() / "5.json", file("\"torn\"").substr(0, 30)));
    ASSERT_TRUE(engine::Files::WriteText(QueueFolder() / "7.json", file("\"b\"")));
    // The name is not a number, so this file is no queue entry: it is neither sent nor moved,
    // although its content is a whole write.
    ASSERT_TRUE(engine::Files::WriteText(QueueFolder() / "notes.json", file("\"never\"")));

    Writer(); // starts on what the folder holds
    ASSERT_TRUE(Drive(w, [&] { return Idle(); }));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"\"a\"", "\"b\""}));
    // The numbers 4 and 6 are missing between 3, 5 and 7, so there are two gaps of one.
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "There was a gap of 1 in the FileQueue."), 2);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "5.json is not a whole write"), 1);
    const auto aside = Names(DeadFolder(), ".unreadable");
    ASSERT_EQ(aside.size(), 1u);
    // The text is kept exactly as it was found, cut end included.
    EXPECT_EQ(*engine::Files::ReadText(DeadFolder() / aside[0]), file("\"torn\"").substr(0, 30));
    EXPECT_EQ(Names(QueueFolder()), (std::vector<std::string>{"notes.json"}));

    // New writes go on after the highest number; the revival leaves the unreadable file alone.
    ASSERT_TRUE(engine::Files::Delete(DeadFolder() / "Revival.txt"));
    Writer().Enqueue(std::string("\"c\""), WriteUrl(), "POST");
    EXPECT_TRUE(engine::Files::Exists(QueueFolder() / "8.json"));
    ASSERT_TRUE(Drive(w, [&] { return Idle(); }));
    EXPECT_EQ(Bodies().back(), "\"c\"");
    EXPECT_EQ(Bodies().size(), 3u);
    EXPECT_EQ(Names(DeadFolder(), ".unreadable"), aside);
}

TEST_F(WriteQueue, ALostConnectionWaitsForTheServiceWithoutCountingAFailure) {
    enum class Mode { Down, NoAnswer, TimeOut };
    for (Mode mode : {Mode::Down, Mode::NoAnswer, Mode::TimeOut}) {
        SCOPED_TRACE(static_cast<int>(mode));
        server.ClearRoutes();
        server.ClearJournal();
        w.ClearLog();
        if (mode == Mode::Down) server.SetDown(true);
        // The delayed reply takes 3 s against timeouts of 1 s set below, so it arrives after the
        // writer has given up.
        const TestReply fault = mode == Mode::NoAnswer ? TestReply::Never() : TestReply::Delayed(3, TestReply::Json(200, "{}"));
        if (mode != Mode::Down) {
            server.Script("POST", "/uslive/w", {fault});
            // The connection check has to meet the same fault. If it were answered, the service
            // would pass as reachable and the write would be counted as failed.
            server.Script("GET", "/uslive/clients", {fault});
        }
        Writer().requestTimeout = 1;
        Writer().connectionCheckTimeout = 1;
        Writer().Enqueue(std::string("\"a\""), WriteUrl(), "POST");
        // Read before anything is sent. The same writer serves all three rounds and keeps
        // counting, so the number differs from round to round.
        const int entry = Writer().Queue().LowestEntry();

        // Checks of "/clients" while the service stays away; the write stays first, uncounted.
        std::vector<double> checks;
        double now = 0;
        ASSERT_TRUE(Drive(w, [&] {
            now += 0.25;
            if (w.CountLog(engine::LogType::Log, "Checking the connection") > static_cast<int>(checks.size())) checks.push_back(now);
            // Four checks give three intervals to measure. The other two modes only have to show
            // that the checks repeat.
            return checks.size() >= (mode == Mode::Down ? 4u : 2u);
        }));
        if (mode == Mode::Down) // refused at once, so the checks follow each other every 10 s
            for (std::size_t i = 1; i < checks.size(); ++i) {
                EXPECT_GE(checks[i] - checks[i - 1], 10.0);
                // The test counts 0.25 s per turn, so this allows three turns beyond the ten
                // seconds.
                EXPECT_LE(checks[i] - checks[i - 1], 10.75);
            }
        // The write still has its original number; a counted failure would have moved it to a
        // higher one.
        EXPECT_EQ(Names(QueueFolder()), std::vector<std::string>{std::to_string(entry) + ".json"});
        EXPECT_EQ(PendingWrite::Parse(*engine::Files::ReadText(QueueFolder() / (std::to_string(entry) + ".json"))).failedAttempts, 0);

        // The service is back: the same write goes through, with no failure counted.
        server.SetDown(false);
        server.ClearRoutes();
        server.Script("POST", "/uslive/w", {TestReply::Json(200, "{}")});
        server.Script("GET", "/uslive/clients", {TestReply::Json(200, "[]")});
        ASSERT_TRUE(Drive(w, [&] { return Idle(); }));
        EXPECT_GE(w.CountLog(engine::LogType::Error, "Avoided marking message dead due to disconnection"), 1);
        EXPECT_EQ(Bodies().back(), "\"a\"");
        EXPECT_TRUE(DeadWrites().empty());
        EXPECT_EQ(Writer().BackoffSeconds(), 0);
    }
}

TEST_F(WriteQueue, AServiceThatAnswersAtOnceCountsTheFailureOfAWriteWithoutReply) {
    // The first reply breaks the connection, but the check of "/clients" is answered as set in
    // SetUp. The fault therefore lies with this write, and it is counted and moved from 0.json to
    // 1.json.
    server.Script("POST", "/uslive/w", {TestReply::Reset(), TestReply::Json(200, "{}")});
    Writer().Enqueue(std::string("\"a\""), WriteUrl(), "POST");
    ASSERT_TRUE(Drive(w, [&] { return Writer().BackoffSeconds() > 0; }));
    EXPECT_EQ(PendingWrite::Parse(*engine::Files::ReadText(QueueFolder() / "1.json")).failedAttempts, 1);
    ASSERT_TRUE(Drive(w, [&] { return Idle(); }));
    EXPECT_EQ(Sent(server, "/uslive/w").size(), 2u);
}

TEST_F(WriteQueue, DestroyingTheWriterDuringARequestLeavesTheWriteForTheNextOne) {
    server.Script("POST", "/uslive/w", {TestReply::Never()});
    Writer().Enqueue(std::string("\"a\""), WriteUrl(), "POST");
    // Steps the world until the server has the request, so the writer is destroyed while it waits
    // for the reply.
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10), [&] { w.Step(); }));
    Restart(w);
    w.Steps(5);
    EXPECT_EQ(Names(QueueFolder()), std::vector<std::string>{"0.json"});

    server.ClearRoutes();
    server.Script("POST", "/uslive/w", {TestReply::Json(200, "{}")});
    Writer(); // a new writer starts on the folder
    ASSERT_TRUE(Drive(w, [&] { return Idle(); }));
    // The body arrives twice because a file is only given up once a reply confirms it. A service
    // behind this queue can receive the same write more than once.
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"\"a\"", "\"a\""}));
}

TEST_F(WriteQueue, TheFacadeQueuesOnTheStoredBaseAddress) {
    server.Script("POST", "/uslive/w", {TestReply::Json(200, "{}")});
    server.Script("DELETE", "/uslive/w/7", {TestReply::Json(200, "{}")});
    // One path comes without a leading slash and one with it; both must end up below the stored
    // base address.
    ZestLib::ServiceManager::Write("w", "{\"k\":1}");
    ZestLib::ServiceManager::WriteObject("/w/7", Body{7}, "DELETE");
    ASSERT_TRUE(Drive(w, [&] { return Idle(); }));
    const auto journal = server.Journal();
    std::vector<std::string> seen;
    for (const auto& r : journal)
        if (r.path.rfind("/uslive/w", 0) == 0) seen.push_back(r.method + " " + r.path + " " + r.body);
    EXPECT_EQ(seen, (std::vector<std::string>{"POST /uslive/w {\"k\":1}", "DELETE /uslive/w/7 {\"n\":7}"}));
}

TEST_F(WriteQueue, AGlobalDemoSessionQueuesNothingNewButKeepsTheFailedWriteOfARealSession) {
    nlohmann::json settings = engine::Settings::All();
    // Must equal the course name passed to CreateDemoSession below, or the session would not count
    // as the global demo session.
    settings["course"]["demoCourseName"] = "DEMO-CLASS";
    engine::Settings::Use(settings);
    // One failure makes sure that the retry of the real write falls into the demo session.
    FailBodies({"\"real\""});
    SetToken("real-token");
    Writer().Enqueue(std::string("\"real\""), WriteUrl(), "POST");
    ZestLib::StudentSessionManager::Instance()->CreateDemoSession("Guest", "DEMO-CLASS");
    ASSERT_TRUE(ZestLib::StudentSessionManager::IsGlobalDemoSession());
    Writer().Enqueue(std::string("\"demo\""), WriteUrl(), "POST");
    EXPECT_EQ(Names(QueueFolder()), std::vector<std::string>{"0.json"});

    ASSERT_TRUE(Drive(w, [&] { return Idle(); }, 1.0));
    const auto sent = Sent(server, "/uslive/w");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].body, "\"real\"");
    // The retry still carries the token stored with the write, not that of the session now active.
    EXPECT_EQ(sent[1].Header("Authorization"), "Bearer real-token");
}

TEST(WriteQueueOnTheFakeService, AWriteKeepsTheTokenOfTheStudentWhoQueuedItThroughFailuresAndALogout) {
    testing_support::FakeCloud cloud;
    TestWorld w;
    cloud.PointAppAtMe();
    cloud.AddStudent({7, "Ann", "", "K9-MWP"});
    auto* sessions = ZestLib::StudentSessionManager::Instance();
    ASSERT_TRUE(sessions->SetFromJson(cloud.LoginStudent(7)));
    // Two failures, then success: three requests in all, with one record stored.
    cloud.Fault("POST", "/started-activity", testing_support::FakeFault::HttpError(500, "{}"), 2);

    Writer().Enqueue(std::string(R"({"ID":"2b1f7a52-1c3e-4a7b-9f00-000000000001","ActivityID":"8d5e2a10-7c44-4f3e-b1a9-3a2f6c0d9e17",)"
                                 R"("UnitNumber":2,"StartedAt":"2026-12-26T09:00:00Z","Context":"Normal"})"),
                     cloud.BaseUrl() + "/started-activity", "POST");
    // Logs out before anything has been sent, so all three attempts depend on the token stored in
    // the queue.
    sessions->ResetSession();
    ASSERT_TRUE(Drive(w, [&] { return Idle(); }, 1.0));
    EXPECT_EQ(cloud.Requests("POST", "/started-activity").size(), 3u);
    const auto stored = cloud.Writes(testing_support::FakeWriteKind::StartedActivity);
    ASSERT_EQ(stored.size(), 1u);
    // The body names no student, so the service can only have taken the 7 from the token.
    EXPECT_EQ(stored[0].studentID, 7);
}
