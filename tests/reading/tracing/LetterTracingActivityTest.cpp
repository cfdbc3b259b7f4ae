// The letter-tracing activity as the session plays it: launched with the course's unit 1 ("a"), traced
// stroke by stroke by a scripted finger through the main camera, ended on its task "Finished".
#include "TracePlayer.h"

#include "reading/tracing/LetterTracingManager.h"

#include "support/ActivityHarness.h"

#include <gtest/gtest.h>

using namespace tracing_test;

TEST(LetterTracingActivity, TracingTheLetterAEndsTheActivity) {
    testing_support::ActivityHarness h;
    ASSERT_TRUE(h.Launch("LetterTracing", 1));
    engine::Ref<LetterTracingManager> manager(h.Find("Tracing")->GetComponent<LetterTracingManager>());
    ASSERT_TRUE(manager);
    ASSERT_TRUE(h.world().StepUntil([&] { return manager->Letter() && manager->Letter()->Enabled(); }, 20));
    EXPECT_EQ(manager->Letter()->Owner()->Name(), "Traceable_Lower_a(Clone)");
    // The start marker shows where the first stroke begins.
    EXPECT_TRUE(h.Find("Tracing/Traceable_Lower_a(Clone)/Start")->ActiveSelf());
    int strokes = 0;
    while (manager && manager->Letter() && strokes < 5 && TraceNextStroke(h.world(), *manager->Letter())) ++strokes;
    EXPECT_EQ(strokes, 2);
    EXPECT_TRUE(manager && manager->IsComplete());
    EXPECT_TRUE(h.StepUntilFinished());
    EXPECT_TRUE(h.StepUntilCompletionDelivered());
}
