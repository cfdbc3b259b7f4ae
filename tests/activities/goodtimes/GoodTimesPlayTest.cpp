// Good Times as a session plays it: the template launched with a unit of the course and played by taps on
// the clock, until its task "Finished".
#include "activities/goodtimes/GoodTimesLogic.h"

#include "support/ActivityHarness.h"

#include "engine/camera/Screen.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Play : testing_support::ActivityHarness {
    GoodTimesLogic* logic = nullptr;
    int wrong = 0, turns = 0;

    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        if (!Launch("GoodTimes", unit)) return false;
        logic = Find("Logic")->GetComponent<GoodTimesLogic>();
        logic->selectedIncorrect.AddListener([this] { ++wrong; });
        logic->onTweenPlayStart.AddListener([this] { ++turns; });
        world().Steps(3 * 60); // the prompt and the hour asked for
        return logic != nullptr;
    }
    void TapMark(int hour) { Tap(Find("Left Clock/Marks/" + std::to_string(hour))); }
    void ExpectNoErrors() {
        for (const auto& e : world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    }
};

} // namespace

TEST(GoodTimesPlay, ThreeOClockIsSetByAWrongTapThenTheRightMark) {
    Play p;
    ASSERT_TRUE(p.Start(1));
    EXPECT_EQ(p.logic->CorrectNumber(), 3);
    EXPECT_EQ(p.logic->CurrentTime(), 12);
    EXPECT_TRUE(p.Find("Right Clock/Displays/Display 12")->ActiveSelf());
    p.TapMark(5);
    EXPECT_EQ(p.wrong, 1);
    EXPECT_EQ(p.logic->CurrentTime(), 5);
    p.world().Steps(30);
    EXPECT_FALSE(p.Finished());
    p.TapMark(3);
    const float z = std::fmod(p.Find("Left Clock/Hand")->GetTransform()->EulerAngles().z + 360.0f, 360.0f);
    EXPECT_NEAR(z, 270.0f, 0.01f) << "the hand points at 3";
    p.ExpectNoErrors();
    ASSERT_TRUE(p.StepUntilFinished());
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}

TEST(GoodTimesPlay, TwelveOClockTappedAtOnceTurnsTheHandOnceRound) {
    Play p;
    ASSERT_TRUE(p.Start(2));
    EXPECT_EQ(p.logic->CorrectNumber(), 12);
    p.TapMark(12);
    EXPECT_EQ(p.turns, 1);
    EXPECT_TRUE(p.logic->IsTurning());
    p.world().Steps(30);
    EXPECT_FALSE(p.Finished());
    ASSERT_TRUE(p.StepUntilFinished());
    EXPECT_EQ(p.wrong, 0);
    p.ExpectNoErrors();
}

TEST(GoodTimesPlay, TwelveOClockReachedByTheButtonsReportsAtOnce) {
    Play p;
    ASSERT_TRUE(p.Start(2));
    p.Tap(p.Find("Right Clock/Up"));
    EXPECT_EQ(p.logic->CurrentTime(), 1);
    EXPECT_EQ(p.wrong, 1);
    p.Tap(p.Find("Right Clock/Down"));
    EXPECT_EQ(p.logic->CurrentTime(), 12);
    EXPECT_EQ(p.turns, 0);
    ASSERT_TRUE(p.StepUntilFinished());
    p.ExpectNoErrors();
}

// A unit in the digits mode ("Mode": "Right"): the child steps the right clock's hour up to the one asked
// for; each step shows its display, and the hour reached answers.
TEST(GoodTimesPlay, TheDigitsUnitIsSteppedUpToFiveOnTheRightClock) {
    Play p;
    ASSERT_TRUE(p.Start(3));
    EXPECT_EQ(p.logic->CorrectNumber(), 5);
    EXPECT_EQ(p.logic->_statusControl, GoodTimesLogic::StatusSwitch::Right);
    for (int hour = 1; hour <= 4; ++hour) {
        p.Tap(p.Find("Right Clock/Up"));
        EXPECT_EQ(p.logic->CurrentTime(), hour);
        EXPECT_TRUE(p.Find("Right Clock/Displays/Display " + std::to_string(hour))->ActiveSelf()) << hour;
    }
    EXPECT_EQ(p.wrong, 4);
    EXPECT_FALSE(p.Finished());
    p.Tap(p.Find("Right Clock/Up"));
    EXPECT_TRUE(p.Find("Right Clock/Displays/Display 5")->ActiveSelf());
    EXPECT_EQ(p.turns, 0);
    ASSERT_TRUE(p.StepUntilFinished());
    p.ExpectNoErrors();
}
