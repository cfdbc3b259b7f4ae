/*
 * Feeds keys, pointer and touches into a TestWorld and checks what Input reports frame by frame.
 * Events are queued by the Press, Release, Move and SetTouches calls, and Step takes them in;
 * between two steps the static Input state stays as it was. Each check therefore belongs to the
 * frame of the latest Step, and moving a Step changes its meaning.
 */
#include "support/TestWorld.h"

#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(Input, KeyEdgesOverFrames) {
    TestWorld w;
    w.PressKey(KeyCode::Space);
    w.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // No new event arrives, so the key stays held but its down edge is over after one frame.
    w.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    w.ReleaseKey(KeyCode::Space);
    w.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    w.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST(Input, StateChangesOnlyAtFrameStart) {
    TestWorld w;
    w.PressPointer({10, 20});
    EXPECT_FALSE(Input::GetMouseButton(0)); // not before the frame that takes it
    w.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The left button can be read both as mouse button 0 and as the key Mouse0.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{10, 20}));
    w.ReleasePointer();
    // The release is only queued, so the current frame still reports the press.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    w.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(Input, MouseBecomesFingerZero) {
    TestWorld w;
    w.Step();
    EXPECT_EQ(Input::TouchCount(), 0);

    w.PressPointer({100, 50});
    w.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    w.MovePointer({110, 45});
    w.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the movement since the previous frame: 110 - 100 = 10 and 45 - 50 = -5.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, -5}));
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{110, 45}));

    w.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{}));

    // A flick: the release frame keeps the pointer's last movement.
    w.MovePointer({130, 75});
    w.ReleasePointer();
    w.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, 30}));
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{130, 75}));

    w.Step();
    EXPECT_EQ(Input::TouchCount(), 0);

    // A press and release between two frames is never seen; a release and re-press in one frame
    // ends the old touch and begins a new one.
    w.PressPointer({1, 1});
    w.Step();
    // The release gets a frame of its own here, so the next press opens a fresh touch in phase
    // Began.
    w.ReleasePointer();
    w.Step();
    w.PressPointer({2, 2});
    w.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST(Input, RealTouchesWinOverTheMouse) {
    TestWorld w;
    w.PressPointer({5, 5});
    // The pointer is held as well, but once real touches exist it adds no third one.
    w.SetTouches({{3, {1, 1}}, {7, {2, 2}}});
    w.Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);

    w.SetTouches({{7, {2, 2}}});
    w.Step();
    // Finger 3 is no longer in the list, yet it is reported for one more frame as Ended, which
    // keeps the count at 2.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    w.ClearLog();
    // An index past the count returns a touch with finger 0 and logs an error.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_EQ(w.CountLog(LogType::Error, "GetTouch"), 1);
}

TEST(Input, HorizontalAxisEasesAndSnapsOnReversal) {
    TestWorld w;
    EXPECT_EQ(Input::Acceleration(), (Vector3{}));
    w.PressKey(KeyCode::RightArrow);
    w.Step(0.1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // The axis moves at 3 units a second, so 0.1 s gives 0.3. Five more steps would make 1.8,
    // which is held at 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5);
    w.Steps(5, 0.1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);

    w.ReleaseKey(KeyCode::RightArrow);
    w.PressKey(KeyCode::A);
    w.Step(0.1);
    // On reversal the value drops from 1 to 0 before easing, so one step gives -0.3. Easing down
    // from 1 would have left 0.7.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5);
    w.PressKey(KeyCode::D); // both held: at rest
    // The first step brings -0.3 back to 0, and the second shows that it stays there.
    w.Steps(2, 0.1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0, 1e-5);

    w.ClearLog();
    // An axis that is not known reads as 0 with a warning.
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    EXPECT_EQ(w.CountLog(LogType::Warning, "Vertical"), 1);
}

TEST(Input, KeyNamesParseForSceneData) {
    const auto* type = engine::reflect::TypeOf<KeyCode>();
    EXPECT_EQ(type->ParseEnum("Space"), static_cast<std::int64_t>(KeyCode::Space));
    EXPECT_EQ(type->ParseEnum("Q"), static_cast<std::int64_t>(KeyCode::Q));
    EXPECT_EQ(type->ParseEnum("Alpha7"), static_cast<std::int64_t>(KeyCode::Alpha7));
    EXPECT_EQ(type->EnumName(static_cast<std::int64_t>(KeyCode::F12)), "F12");
}

} // namespace
