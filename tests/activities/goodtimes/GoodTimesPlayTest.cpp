// Good Times as a session plays it: the template launched with a unit of the course and played by taps on
// the clock, drags of its hand and steps of the digits, until its task "Finished".
#include "activities/goodtimes/GoodTimesLogic.h"

#include "support/ActivityHarness.h"

#include "foundation/values/ResourceValue.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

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
    float HandDegrees() { return std::fmod(Find("Left Clock/Hand")->GetTransform()->EulerAngles().z + 360.0f, 360.0f); }
    /// Where the finger is at that many degrees clockwise from twelve, `radius` from the clock's centre.
    engine::Vector2 OnFace(float clockwise, float radius) {
        const engine::Vector3 centre = Find("Left Clock/Hand")->GetTransform()->Position();
        const float a = clockwise * std::numbers::pi_v<float> / 180.0f;
        const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(centre + engine::Vector3{std::sin(a), std::cos(a), 0} * radius);
        return {screen.x, screen.y};
    }
    /// The finger goes down on the hand pointing at `from` and goes round the face to `to`, a few degrees a
    /// frame; `whileHeld` looks at the hand before the release.
    template <typename F>
    void TurnHand(float from, float to, F whileHeld) {
        world().PressPointer(OnFace(from, 0.8f));
        world().Step();
        const int frames = 20;
        for (int i = 1; i <= frames; ++i) {
            world().MovePointer(OnFace(from + (to - from) * static_cast<float>(i) / frames, 1.0f));
            world().Step();
        }
        whileHeld();
        world().ReleasePointer();
        world().Step();
    }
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

// The hand follows the finger round the centre and, at the release, snaps to the nearest mark; a tap on the
// hand that does not turn it answers nothing.
TEST(GoodTimesPlay, ThreeOClockIsSetByTurningTheHandRoundToThree) {
    Play p;
    ASSERT_TRUE(p.Start(1));
    p.Tap(p.Find("Left Clock/Hand"));
    EXPECT_EQ(p.wrong, 0);
    EXPECT_EQ(p.logic->CurrentTime(), 12);
    EXPECT_NEAR(p.HandDegrees(), 0.0f, 0.01f);

    p.TurnHand(0, 150, [&] { EXPECT_NEAR(p.HandDegrees(), 210.0f, 0.5f) << "the hand points at the finger, at five"; });
    EXPECT_EQ(p.logic->CurrentTime(), 5);
    EXPECT_EQ(p.wrong, 1);
    p.world().Steps(30);
    p.TurnHand(150, 80, [&] { EXPECT_NEAR(p.HandDegrees(), 280.0f, 0.5f); });
    EXPECT_NEAR(p.HandDegrees(), 270.0f, 0.01f) << "snapped to the mark 3";
    EXPECT_EQ(p.logic->CurrentTime(), 3);
    EXPECT_EQ(p.wrong, 1);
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
    p.TurnHand(0, 90, [] {}); // a drag during the turn is not taken
    EXPECT_EQ(p.logic->CurrentTime(), 12);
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
    EXPECT_EQ(p.Find("Arguments/Prompt")->GetComponent<ZestLib::AudioValue>()->Address(), "Prompt_GoodTimes_3") << "asks for the buttons, not a tap";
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
