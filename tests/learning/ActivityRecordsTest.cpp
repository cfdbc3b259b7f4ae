// Starting and completing activities: the context stack, the start context and the records the server receives.
#include "ProgressFixture.h"

#include "foundation/values/ResourceValue.h"
#include "learning/progress/ApplicationContextManager.h"
#include "learning/progress/ExitActivityButtonLogic.h"
#include "learning/progress/ProgressManager.h"

#include <regex>

using namespace ZestLib;
using namespace progress_fixture;
using testing_support::FakeWriteKind;
using testing_support::TestWorld;

// Each row builds a fresh stack and checks all six questions against it. The rows pin down how
// deep each looks: a login under "Warp" no longer counts, so IsLogin goes by the top, while the
// teacher menu and review mode are still found with "Beehive" above them.
TEST(ApplicationContextManager, StackTestsAndTheActivityChoice) {
    TestWorld w;
    auto* app = ApplicationContextManager::Instance();
    struct Case {
        std::vector<std::string> stack;
        bool login, chinaLogin, teacherMenu, warp, review, beehive;
    };
    // "ChinaLogin" answers yes to both login questions. Names match by exact case: "teacher menu"
    // and "review mode" in lower case are recognised as neither.
    const Case cases[] = {
        {{}, false, false, false, false, false, false},
        {{"Login"}, true, false, false, false, false, false},
        {{"ChinaLogin"}, true, true, false, false, false, false},
        {{"Login", "Warp"}, false, false, false, true, false, false},
        {{"teacher menu", "review mode"}, false, false, false, false, false, false},
        {{"Teacher Menu", "Review Mode", "Beehive"}, false, false, true, false, true, true},
    };
    for (const auto& c : cases) {
        // The manager is one shared instance, so names left by the row before would leak into this
        // one without the reset.
        app->ResetContext();
        for (const auto& name : c.stack) app->PushContext(name);
        SCOPED_TRACE(testing::PrintToString(c.stack));
        EXPECT_EQ(app->IsLogin(), c.login);
        EXPECT_EQ(app->IsChinaLogin(), c.chinaLogin);
        EXPECT_EQ(app->IsTeacherMenu(), c.teacherMenu);
        EXPECT_EQ(app->IsWarp(), c.warp);
        EXPECT_EQ(app->IsReviewMode(), c.review);
        EXPECT_EQ(app->IsBeehive(), c.beehive);
    }

    // A template pushes its resource name spaced into words.
    auto* templateValue = w.Create("template")->AddComponent<TemplateValue>();
    templateValue->resource = "TeacherMenu";
    app->ResetContextAndPush(templateValue);
    // The same component is pushed twice with a changed resource. The first entry must keep
    // "Teacher Menu", which shows that the stack holds the name as it was at the push.
    templateValue->resource = "ReviewMode";
    app->PushContext(templateValue);
    EXPECT_EQ(app->ContextStack(), (std::vector<std::string>{"Teacher Menu", "Review Mode"}));

    // Popping clears the choice, also on an empty stack.
    app->SetActivityID(G(kP1));
    app->SetUnitNumber(2);
    app->PopContext();
    app->PopContext();
    // Two names were pushed, so this third pop is the one that meets an empty stack.
    app->PopContext();
    EXPECT_TRUE(app->ContextStack().empty());
    EXPECT_TRUE(app->ActivityID().IsEmpty());
    EXPECT_EQ(app->UnitNumber(), 0);
}

using ActivityRecords = StudentFlow;

// The start takes its activity and unit from the choice set on the application context and its
// kind from the names on the stack. Refusals are checked by the running context staying the same
// object and by one log line each.
TEST_F(ActivityRecords, StartContextFollowsTheStackAndTheTeacherMenuRefuses) {
    LogIn();
    auto* app = ApplicationContextManager::Instance();
    struct Case {
        std::vector<std::string> stack;
        StartedActivityContext expected;
    };
    // Several names can be on the stack at once, so the rows fix which one wins: Warp and Beehive
    // both go before Review Mode, and an empty stack means Sequence.
    const Case cases[] = {
        {{"Review Mode", "Warp"}, StartedActivityContext::Warp},
        {{"Review Mode", "Beehive"}, StartedActivityContext::Beehive},
        {{"Beehive"}, StartedActivityContext::Beehive},
        {{"Review Mode"}, StartedActivityContext::Review},
        {{}, StartedActivityContext::Sequence},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stack));
        app->ResetContext();
        for (const auto& name : c.stack) app->PushContext(name);
        app->SetActivityID(G(kP4));
        app->SetUnitNumber(2);
        activities->StartActivityFromApplicationContext();
        ASSERT_NE(activities->CurrentContext(), nullptr);
        const StartedActivity& started = activities->CurrentContext()->StartedActivity();
        EXPECT_EQ(started.Context, c.expected);
        EXPECT_EQ(started.ActivityID, G(kP4));
        EXPECT_EQ(started.UnitNumber, 2);
        // The context points at the course's own activity object, so this compares identity and
        // not just equal IDs.
        EXPECT_EQ(activities->CurrentContext()->Activity(), A(kP4));
    }

    // The teacher menu anywhere on the stack: no start, the running context stays.
    const auto running = activities->CurrentContext();
    app->ResetContext();
    // The teacher menu goes in below Warp on purpose: a check of the top name alone would let this
    // start through.
    app->PushContext("Teacher Menu");
    app->PushContext("Warp");
    app->SetActivityID(G(kP1));
    app->SetUnitNumber(1);
    activities->StartActivityFromApplicationContext();
    EXPECT_EQ(activities->CurrentContext(), running);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "should not be created in the context of the teacher menu"), 1);

    // An activity the course lacks gives no context.
    app->ResetContext();
    app->SetActivityID(GuidUtility::NewGuid());
    activities->StartActivityFromApplicationContext();
    EXPECT_EQ(activities->CurrentContext(), running);
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "the activity context was null"), 1);

    // Five starts were queued, none for the refused ones.
    EXPECT_EQ(WaitForWrites(FakeWriteKind::StartedActivity, 5).size(), 5u);
}

// Follows one activity through start, completion and withdrawal, then compares the three requests
// in the order the fake received them.
TEST_F(ActivityRecords, StartAndCompletionBodiesReachTheServerAsSent) {
    LogIn();
    const auto context = Start(kP2, 1, StartedActivityContext::Warp);
    ASSERT_NE(context, nullptr);
    // Copied before the completion clears the current context. The ID and start time are made
    // during the start, so the expected paths and bodies below have to be built from this record.
    const StartedActivity started = context->StartedActivity();
    int completions = 0;
    // Handlers run inside ActivityCompleted, which is why the count can be checked right after the
    // call without stepping a frame.
    activities->OnActivityCompleted.Add([&](const ActivityIDUnit& done) {
        ++completions;
        EXPECT_EQ(done, (ActivityIDUnit{G(kP2), 1}));
        EXPECT_EQ(activities->CurrentContext(), context); // still running while handlers run
    });
    activities->ActivityCompleted();
    EXPECT_EQ(activities->CurrentContext(), nullptr);
    EXPECT_EQ(completions, 1);
    ProgressManager::DeleteCompleteActivity(G(kP2), 1);

    // The queue sends in order, so the withdrawal arrives last.
    ASSERT_EQ(WaitForWrites(FakeWriteKind::Withdrawal, 1).size(), 1u);
    std::vector<testing_support::TestRequestRecord> writes;
    // The journal also holds other traffic, such as the session check. The prefix takes in the
    // start itself and the longer "/completed" paths.
    for (const auto& r : cloud.Journal())
        if (r.path.starts_with("/uslive/started-activity")) writes.push_back(r);
    ASSERT_EQ(writes.size(), 3u);

    EXPECT_EQ(writes[0].method, "POST");
    EXPECT_EQ(writes[0].path, "/uslive/started-activity");
    // Compared as exact text, so the order of the keys and the time format are part of what is
    // tested.
    EXPECT_EQ(writes[0].body, R"({"ID":")" + started.ID.ToString() +
                                  R"(","ActivityID":"10000000-0000-0000-0000-000000000002","UnitNumber":1,"StartedAt":")" +
                                  WireTime::FormatUtc(started.StartedAt) + R"(","Context":"Warp"})");
    EXPECT_EQ(writes[0].Header("Authorization"), "Bearer " + Token());

    EXPECT_EQ(writes[1].method, "POST");
    EXPECT_EQ(writes[1].path, "/uslive/started-activity/" + started.ID.ToString() + "/completed");
    // The test can't know the completion time, so only its form is matched: UTC with up to seven
    // optional fraction digits. No rating was passed, and it must be sent as an explicit null, not
    // left out.
    EXPECT_TRUE(std::regex_match(writes[1].body, std::regex(R"(\{"CompletedAt":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{1,7})?Z",)"
                                                            R"("ResultCode":"COM","Rating":null\})")))
        << writes[1].body;

    EXPECT_EQ(writes[2].method, "DELETE");
    EXPECT_EQ(writes[2].path, "/uslive/started-activity/00000000-0000-0000-0000-000000000000/completed");
    // DeleteCompleteActivity is given no record ID, so the activity and unit in the query are what
    // identify the completion.
    EXPECT_EQ(writes[2].query, "activityId=10000000-0000-0000-0000-000000000002&unit=1");
    EXPECT_EQ(writes[2].body, "{}");

    // The completion is in the session's progress, and the session was checked with the server.
    EXPECT_TRUE(IsDone(kP2, 1));
    EXPECT_GE(cloud.Requests("GET", "/student-session").size(), 1u);
}

// Proves that something was not sent, in two ways: by a later write arriving first in an ordered
// queue, and by letting frames pass with the counts unchanged.
TEST_F(ActivityRecords, SkipStartsAndDemoSessionsQueueNothing) {
    LogIn();
    Start(kP1, 1, StartedActivityContext::Skip);
    activities->ActivityCompleted();
    EXPECT_TRUE(IsDone(kP1, 1)); // the session's progress still records it
    // A later write arrives alone: nothing was queued before it.
    Start(kP3, 1, StartedActivityContext::Sequence);
    ASSERT_EQ(WaitForWrites(FakeWriteKind::StartedActivity, 1).size(), 1u);
    // Had the skipped P1 been queued, it would stand here ahead of P3.
    EXPECT_EQ(cloud.Writes(FakeWriteKind::StartedActivity)[0].Json()["ActivityID"], std::string(kP3));
    EXPECT_TRUE(cloud.Writes(FakeWriteKind::CompletedActivity).empty());

    sessions->CreateDemoSession("Visitor", kDemoCode);
    ASSERT_TRUE(StudentSessionManager::IsDemoSession());
    StartedActivity record{GuidUtility::NewGuid(), G(kP1), 1, WireTime::Now(), StartedActivityContext::Sequence};
    // These calls go straight to ProgressManager, past the activity manager, so it is the
    // recording functions themselves that must hold back in a demo session.
    ProgressManager::RecordActivityStarted(record);
    ProgressManager::RecordCompleteActivity(record, ActivityResultCode::COM, 1.0f);
    ProgressManager::DeleteCompleteActivity(G(kP1), 1);
    // There is no event to wait for when nothing should happen, so a fixed number of frames gives
    // a wrongly queued write time to arrive.
    w.Steps(30);
    // The one start is P3's from before the demo session; the fake keeps its writes across the
    // change of session.
    EXPECT_EQ(cloud.Writes(FakeWriteKind::StartedActivity).size(), 1u);
    EXPECT_TRUE(cloud.Writes(FakeWriteKind::CompletedActivity).empty());
    EXPECT_TRUE(cloud.Writes(FakeWriteKind::Withdrawal).empty());
}

TEST_F(ActivityRecords, RefusedStartsAndCompletionsChangeNothing) {
    // Nobody logged in.
    EXPECT_EQ(Start(kP1, 1, StartedActivityContext::Sequence), nullptr);
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "can only be created with a valid student session"), 1);
    activities->ActivityCompleted();
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "ActivityCompleted was called when no ActivityContext was set."), 1);

    // A completed activity already done in the progress adds nothing and raises nothing.
    LogIn({Entry(kP1, 1, "Sequence", ActivityResultCode::SKP)});
    int changes = 0;
    // Added after the login, so that the login's own change of session isn't counted.
    sessions->SessionChanged.Add([&](auto&&...) { ++changes; });
    Start(kP1, 1, StartedActivityContext::Warp);
    activities->ActivityCompleted();
    EXPECT_EQ(changes, 0);
    // The entry from the login, with result SKP, already counts as done, so completing the same
    // activity and unit by Warp leaves the single entry and adds no second.
    EXPECT_EQ(Entries().size(), 1u);
    EXPECT_TRUE(w.StepUntil([&] { return !cloud.Requests("GET", "/student-session").empty(); }));
}

// The sink's GetCommand shows whether it is joined to its command: null while withdrawn, set once
// it has rejoined.
TEST(ExitActivityButtonLogic, WithdrawsTheSinkWhileEnabledAndRejoinsItOnlyWhenAskedTo) {
    TestWorld w;
    auto* sink = w.Create("exit button")->AddComponent<ManualCommandSink>();
    sink->key = "ExitActivity";
    sink->EnableSink();
    ASSERT_NE(sink->GetCommand(), nullptr);

    auto* logic = w.Create("logic")->AddComponent<ExitActivityButtonLogic>();
    logic->exitButtonSink = sink;
    // The sink was assigned after the component was added, so switching off and on again makes the
    // enabling step run with the sink in place.
    logic->SetEnabled(false);
    logic->SetEnabled(true);
    EXPECT_EQ(sink->GetCommand(), nullptr);
    logic->SetEnabled(false);
    // With manualCondition left at its default, disabling the logic does not bring the command
    // back.
    EXPECT_EQ(sink->GetCommand(), nullptr);

    logic->SetEnabled(true);
    // Set while the logic is already enabled: the condition is looked at on disabling, so it can
    // still change up to then.
    logic->manualCondition = true;
    logic->SetEnabled(false);
    EXPECT_NE(sink->GetCommand(), nullptr);
}
