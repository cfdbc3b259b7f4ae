// The random timer: a fixed 2 s loop, pausing that keeps the elapsed time, and a single run that stops.
#include "behaviours/timers/RandomTimer.h"

#include "support/TestWorld.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

// Steps a world in frames of 0.05 s and counts how often a timer's event fires, in a loop with a
// fixed length and in single runs of random length. Equal bounds take the chance out of the first
// test, and in the second the step counts outlast the longest possible run.
TEST(RandomTimer, LoopsEveryTwoSecondsAndPausedKeepsItsTime) {
    TestWorld world;
    auto* timer = world.Create("Blink")->AddComponent<RandomTimer>();
    timer->MinDuration = timer->MaxDuration = 2;
    timer->Loop = true;
    timer->SetUpTimer();
    int fired = 0;
    timer->onTimeOut.AddListener([&] { ++fired; });
    world.Steps(99, 0.05); // 4.95 s
    // Fired at 2 s and 4 s, with about 0.95 s of the third round gone.
    EXPECT_EQ(fired, 2);
    timer->Pause(true);
    const float elapsed = timer->Elapsed();
    world.Steps(100, 0.05);
    EXPECT_EQ(fired, 2);
    EXPECT_FLOAT_EQ(timer->Elapsed(), elapsed);
    EXPECT_TRUE(timer->IsPauseable());
    timer->Pause(false);
    // 1.25 s more on top of the kept 0.95 s passes the 2 s mark once.
    world.Steps(25, 0.05);
    EXPECT_EQ(fired, 3);
}

TEST(RandomTimer, WithoutLoopItFiresOnceAndStartTimerRunsItAgain) {
    TestWorld world;
    auto* timer = world.Create("Once")->AddComponent<RandomTimer>();
    timer->MinDuration = 0.5f;
    timer->MaxDuration = 1.5f;
    engine::Random::InitState(4);
    timer->StartTimer();
    EXPECT_GE(timer->Duration(), 0.5f);
    EXPECT_LE(timer->Duration(), 1.5f);
    int fired = 0;
    timer->onTimeOut.AddListener([&] { ++fired; });
    // 2 s is longer than the upper bound of 1.5 s, so the run is over whatever was drawn.
    world.Steps(40, 0.05);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_FALSE(timer->IsPauseable());

    timer->AdjustTimerByFactor(2);
    EXPECT_FLOAT_EQ(timer->MinDuration, 1);
    timer->StartTimer();
    EXPECT_TRUE(timer->Enabled());
    EXPECT_GE(timer->Duration(), 1.0f);
    EXPECT_FLOAT_EQ(timer->Elapsed(), 0);
    // Doubled, the upper bound is 3 s, and 70 frames make 3.5 s.
    world.Steps(70, 0.05);
    EXPECT_EQ(fired, 2);
}
