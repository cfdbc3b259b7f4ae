// Bug reports: the report text, and filing it at the fake tracker (one task, then the screenshot and the
// log), with nothing sent after a failed create.
#include "shell/admin/LogReporting.h"

#include "learning/course/CourseExtensions.h"
#include "learning/course/CourseManager.h"
#include "learning/progress/ApplicationContextManager.h"
#include "learning/session/AccountSessionManager.h"
#include "learning/session/StudentSessionManager.h"
#include "learning/wire/WireTime.h"

#include "foundation/region/RegionManager.h"

#include "engine/core/Debug.h"
#include "engine/image/Texture2D.h"

#include "shell/ShellFixture.h"
#include "support/FakeTracker.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <memory>
#include <string>

using testing_support::FakeFault;
using testing_support::FakeTracker;
using ZestLib::LogReporting;
using ZestLib::WireTime;

namespace {

// Follows a bug report from its text to the fake tracker. ComposeReport gathers the course,
// context, sessions and platform facts into a name and a content; ReportDefect creates a task and,
// once that has succeeded, sends the screenshot if there is one and then the log. The replies
// arrive while the world is stepped, so the tests step until a result shows and then some frames
// more to catch anything extra. SetUp fixes the platform facts and the clock, which lets the text
// be compared exactly.
struct Report : ::testing::Test {
    testing_support::TestWorld world;
    FakeTracker tracker;
    LogReporting* reporting = nullptr;

    void SetUp() override {
        engine::Platform::SetFacts(TestFacts({}));
        tracker.PointAppAtMe();
        const ZestLib::UtcTime now = *WireTime::ParseUtc("2026-03-07T14:05:09Z");
        // The clock gives the same instant at each call, so the Date line is known in advance. The
        // instant is captured by value because the lambda outlives SetUp.
        WireTime::SetTestClock([now] { return now; });
        reporting = world.Create("Reports")->AddComponent<LogReporting>();
    }
    // Steps until the first task holds at least this many attachments, and returns false if that
    // does not happen. The check for an empty list comes first because tasks[0] needs an element.
    // More attachments than asked also pass, so callers check the exact count themselves.
    bool Filed(std::size_t attachments) {
        return world.StepUntil([&] {
            const auto tasks = tracker.Tasks();
            return !tasks.empty() && tasks[0].attachments.size() >= attachments;
        });
    }
};

} // namespace

TEST_F(Report, TheTextNamesTheReportTheBuildTheActivityAndTheLogins) {
    ZestLib::CourseManager::Initialize("K9-MWP");
    const ZestLib::Course* course = ZestLib::CourseManager::StudentCourse();
    ASSERT_NE(course, nullptr);
    const ZestLib::Activity& activity = course->Sections.at(0).Activities.at(0);
    auto* context = ZestLib::ApplicationContextManager::Instance();
    // The contexts are pushed in order and appear in the report from the oldest to the newest,
    // joined by " > ".
    context->PushContext("Login");
    context->PushContext("Teacher Menu");
    context->SetActivityID(activity.ID.ToGuid());
    context->SetUnitNumber(4);
    auto student = std::make_shared<ZestLib::StudentSession>();
    student->Token = "student-token";
    student->StudentID = 12;
    student->StudentName = "Ann";
    // Both sessions expire after the test clock's 2026-03-07, so they are current when the report
    // is written.
    student->Expiration = *WireTime::ParseUtc("2026-03-08T00:00:00Z");
    ZestLib::StudentSessionManager::Instance()->SetFromSession(student);
    auto account = std::make_shared<ZestLib::AccountSession>();
    account->Token = "account-token";
    account->ID = 7;
    account->Name = "Ms K";
    account->Email = "k@school.test";
    account->Expiration = *WireTime::ParseUtc("2026-04-01T12:30:00Z");
    ZestLib::AccountSessionManager::Instance()->SetFromSession(account);

    const ZestLib::NewClickUpTask task = LogReporting::ComposeReport("Cannot tap", "Robin", "Tap it", true, "Always");
    EXPECT_EQ(task.name, "Cannot tap");
    // The whole fixed part of the report, line by line up to the date. The activity's descriptions
    // and thumbnail come from the same helpers as the course data, so the test does not depend on
    // what this activity is called.
    const std::string head =
        "Is the user stuck: Yes\nLikelihood: Always\nReproduction steps: Tap it\nTester: Robin\n"
        "----------------------------\nLevel: K9-MWP\nLevel: org.test.app\nBuild: 1.2.3 (n/a)\n"
        "Context: Login > Teacher Menu\nActivity: " +
        activity.ID.ToGuid().ToString() + "\nDescription 1: " +
        ZestLib::CourseExtensions::GetDescription1(course, &activity).value_or("") + "\nDescription 2: " +
        ZestLib::CourseExtensions::GetDescription2(course, &activity).value_or("") +
        "\nActivity Thumbnail: " + ZestLib::CourseExtensions::GetThumbnailName(course, activity) +
        "\nUnit: 4\nStudentSession: 12, Ann, expires 2026-03-08T00:00:00Z\nAccountSession: 7, Ms K, k@school.test, expires 2026-04-01T12:30:00Z\n"
        "API URL: " + ZestLib::RegionManager::CloudUrl() + "\nDate: 2026-03-07T14:05:09Z\n";
    // This has to stop the test on a mismatch, because the device part is cut off at head.size()
    // and would otherwise begin at a wrong place, or throw if the content were shorter.
    ASSERT_EQ(task.content.substr(0, head.size()), head);
    EXPECT_EQ(activity.ID.ToGuid().ToString().size(), 36u);
    // The sessions appear with their id, name and expiry, but their tokens must not leave the app
    // in a report.
    EXPECT_EQ(task.content.find("student-token"), std::string::npos);
    EXPECT_EQ(task.content.find("account-token"), std::string::npos);
    // Then one line per system property, "name: value".
    const std::string device = task.content.substr(head.size());
    // The added line break lets the first property match like the others, at the start of a line,
    // so a name in the middle of a value does not count.
    for (const auto& [name, value] : engine::Platform::SystemInfo())
        EXPECT_NE(("\n" + device).find("\n" + name + ": "), std::string::npos) << name << " in\n" << device;
    // Braces, quotes or commas here would mean that the properties were written as JSON and not as
    // plain lines.
    EXPECT_EQ(device.find_first_of("{}\","), std::string::npos) << device;

    // An activity outside the course, and no subject.
    context->SetActivityID(ZestLib::Guid{});
    // The empty Guid matches no activity in the course, so the three activity lines fall back to
    // "--", and the empty subject becomes "not specified".
    const ZestLib::NewClickUpTask other = LogReporting::ComposeReport("", "Robin", "", false, "");
    EXPECT_EQ(other.name, "not specified");
    EXPECT_NE(other.content.find("Is the user stuck: No\n"), std::string::npos);
    EXPECT_NE(other.content.find("\nDescription 1: --\nDescription 2: --\nActivity Thumbnail: --\n"), std::string::npos)
        << other.content;
}

TEST_F(Report, OneTaskThenTheScreenshotAndTheLogReachTheTracker) {
    reporting->ClearLogs();
    // The two escaped bytes are "é" in UTF-8; the attached log must show one question mark in
    // their place.
    engine::Debug::LogWarning("caf\xC3\xA9 is shut");
    auto shot = std::make_shared<engine::Texture2D>(8, 8);
    shot->Fill(engine::Color::Red());
    reporting->SaveScreenshot(shot);
    ASSERT_TRUE(reporting->Screenshot());
    // The line "report filed: " is a trace line, and the loop below waits for it, so tracing must
    // be on before the report starts.
    engine::Trace::SetEnabled(true);
    reporting->ReportDefect("", "Robin", "Open it", false, "Sometimes");
    // The trace line follows the last reply, which reaches us a little after the tracker has the attachment.
    std::string out;
    bool filed = false;
    // The wait is bounded by real time and not by a number of frames, because the replies come
    // over a connection at their own pace.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!filed && std::chrono::steady_clock::now() < until) {
        // Each capture is ended in the same round, since GoogleTest allows only one at a time.
        // Appending to out keeps the whole output for the search and for the failure message.
        testing::internal::CaptureStdout();
        world.Step();
        out += testing::internal::GetCapturedStdout();
        filed = out.find("report filed: ") != std::string::npos;
        if (!filed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Tracing goes off before the assertion, which would leave the test on failure and keep it on
    // for later tests.
    engine::Trace::SetEnabled(false);
    ASSERT_TRUE(filed) << out;
    // A few more frames give a second task or a third attachment time to show up before the counts
    // are checked.
    world.Steps(3);

    const auto tasks = tracker.Tasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].name, "not specified");
    EXPECT_NE(tasks[0].content.find("Tester: Robin"), std::string::npos);
    ASSERT_EQ(tasks[0].attachments.size(), 2u);
    EXPECT_EQ(tasks[0].attachments[0].fileName, "screenshot.jpg");
    // The attachment must be the stored screenshot byte for byte, so it is compared with the bytes
    // kept by SaveScreenshot and not with the texture.
    EXPECT_EQ(tasks[0].attachments[0].data, std::string(reporting->Screenshot()->begin(), reporting->Screenshot()->end()));
    EXPECT_EQ(tasks[0].attachments[1].fileName, "logs.txt");
    // Searching backwards from position 0 can only match there, so this tests how the text starts.
    // The warning has an empty trace, which still leaves a line holding only the indent.
    EXPECT_EQ(tasks[0].attachments[1].data.rfind("-> caf? is shut\n       \n", 0), 0u) << tasks[0].attachments[1].data;
    EXPECT_NE(out.find("report filed: " + tasks[0].id + "\n"), std::string::npos) << out;
    for (const auto& request : tracker.Journal()) {
        EXPECT_EQ(request.Header("Authorization"), FakeTracker::kToken) << request.path;
    }
    // The token belongs in the request header alone; no entry in the app's log may contain it.
    for (const auto& entry : world.Log()) EXPECT_EQ(entry.message.find(FakeTracker::kToken), std::string::npos);
}

TEST_F(Report, WithoutAScreenshotOnlyTheLogIsAttached) {
    reporting->ReportDefect("Stuck", "Robin", "", true, "Once");
    ASSERT_TRUE(Filed(1));
    // Filed returns at the first attachment, so these frames allow a wrongly sent second one to
    // arrive.
    world.Steps(5);
    const auto tasks = tracker.Tasks();
    ASSERT_EQ(tasks.size(), 1u);
    ASSERT_EQ(tasks[0].attachments.size(), 1u);
    EXPECT_EQ(tasks[0].attachments[0].fileName, "logs.txt");
}

TEST_F(Report, AFailedCreateSendsNothingMoreAndLogsTheReply) {
    struct Case {
        FakeFault fault;
        const char* logged;
    };
    // The two failures differ in what can be logged: the HTTP error has a reply text to look for,
    // while the dropped connection has none, so only the colon and line break around the empty
    // reply are matched.
    for (const Case& c : {Case{FakeFault::HttpError(500, "tracker down"), "tracker down"},
                          Case{FakeFault::DropConnection(), ":\n"}}) {
        tracker.FailNextCreate(c.fault);
        // Taken just before the report, so that before + 1 stands for the create request alone; a
        // dropped one is in the journal too.
        const std::size_t before = tracker.Journal().size();
        // Without this the second case could find its short ":\n" in the error left by the first.
        world.ClearLog();
        reporting->ReportDefect("Stuck", "Robin", "", true, "Once");
        ASSERT_TRUE(world.StepUntil([&] { return world.CountLog(engine::LogType::Error, c.logged) > 0; }))
            << c.logged;
        world.Steps(10);
        EXPECT_EQ(tracker.Journal().size(), before + 1) << "no attachment after a failed create";
    }
    EXPECT_TRUE(tracker.Tasks().empty());

    // A wrong token is refused like any failure.
    SetSetting("tracker", "token", "pk_wrong");
    // The setting changed after the component was made, so the refusal also shows that the token
    // is read when a report is sent. No fault is planned here; the tracker itself turns the
    // request down.
    world.ClearLog();
    reporting->ReportDefect("Stuck", "Robin", "", true, "Once");
    ASSERT_TRUE(world.StepUntil([&] { return world.CountLog(engine::LogType::Error, "Token invalid") > 0; }));
    EXPECT_TRUE(tracker.Tasks().empty());
}
