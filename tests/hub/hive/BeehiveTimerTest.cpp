// The beehive's timer: the warning and the end once each, in scaled time only, and its share of the time.
#include "hub/hive/BeehiveTimer.h"

#include "support/TestWorld.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace {

TEST(BeehiveTimer, RaisesTheWarningAndTheEndOnceEachInScaledTime) {
    testing_support::TestWorld tw;
    auto* timer = tw.Create("Timer")->AddComponent<BeehiveTimer>();
    std::vector<std::pair<const char*, float>> events;
    timer->onWarningBegin.AddListener([&] { events.emplace_back("warning", timer->_totalTime); });
    timer->onTimerEnded.AddListener([&] { events.emplace_back("end", timer->_totalTime); });

    tw.Steps(680, 0.25); // 170 s: not yet past the warning
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(timer->percentage(), 170.0f / 180.0f);

    engine::Time::SetTimeScale(0); // paused
    tw.Steps(100, 0.25);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(timer->_totalTime, 170);
    engine::Time::SetTimeScale(1);

    tw.Steps(80, 0.25);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_STREQ(events[0].first, "warning");
    EXPECT_FLOAT_EQ(events[0].second, 170.25f);
    EXPECT_STREQ(events[1].first, "end");
    EXPECT_FLOAT_EQ(events[1].second, 180.25f);
    EXPECT_EQ(timer->percentage(), 1.0f);

    // Disabled it counts nothing; enabled again it starts over and may fire again.
    timer->SetEnabled(false);
    EXPECT_EQ(timer->_totalTime, 0.0f);
    timer->_timeLimit = 20;
    timer->SetEnabled(true);
    EXPECT_FALSE(timer->_warningFired);
    tw.Steps(84, 0.25);
    EXPECT_EQ(events.size(), 4u);

    timer->_timeLimit = 0;
    EXPECT_EQ(timer->percentage(), 1.0f);
}

} // namespace
