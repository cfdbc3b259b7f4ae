// The ease table, keyframed curves and the tween runner: ends, cancels, lost objects, unscaled time,
// sequences, splines and tweens of no time.
#include "support/TestWorld.h"

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/math/AnimationCurve.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Type.h"
#include "engine/reflect/Value.h"
#include "engine/transform/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// A 0.25 second tween therefore ends on exactly the fourth step and a 0.125 second one on the
// second. The step counts in the tests below rest on this; a step such as 0.1 would leave a
// rounding remainder that could move an end by a frame.
constexpr double kDt = 1.0 / 16; // exact in binary, so tween ends fall on known frames

// The ease is a plain number so that a row can be cast straight to TweenEase. The numbering of the
// enum is thus part of what the table pins down: renumbering it would make rows fail.
struct EaseRow {
    int ease;
    // The last entry is not 1 in every row: 33, 34 and 37 come back to 0.
    std::array<float, 5> at; // t = 0, 0.25, 0.5, 0.75, 1
};

// Reference values worked out apart from the code (double precision, the published curve forms).
const EaseRow kEases[] = {
    {1, {0.0f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},
    {2, {0.0f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {3, {0.0f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},
    {4, {0.0f, 0.125000f, 0.500000f, 0.875000f, 1.000000f}},
    {5, {0.0f, 0.015625f, 0.125000f, 0.421875f, 1.000000f}},
    {6, {0.0f, 0.578125f, 0.875000f, 0.984375f, 1.000000f}},
    {7, {0.0f, 0.062500f, 0.500000f, 0.937500f, 1.000000f}},
    {8, {0.0f, 0.003906f, 0.062500f, 0.316406f, 1.000000f}},
    {9, {0.0f, 0.683594f, 0.937500f, 0.996094f, 1.000000f}},
    {10, {0.0f, 0.031250f, 0.500000f, 0.968750f, 1.000000f}},
    {11, {0.0f, 0.000977f, 0.031250f, 0.237305f, 1.000000f}},
    {12, {0.0f, 0.762695f, 0.968750f, 0.999023f, 1.000000f}},
    {13, {0.0f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {14, {0.0f, 0.076120f, 0.292893f, 0.617317f, 1.000000f}},
    {15, {0.0f, 0.382683f, 0.707107f, 0.923880f, 1.000000f}},
    {16, {0.0f, 0.146447f, 0.500000f, 0.853553f, 1.000000f}},
    {17, {0.0f, 0.005524f, 0.031250f, 0.176777f, 1.000000f}},
    {18, {0.0f, 0.823223f, 0.968750f, 0.994476f, 1.000000f}},
    {19, {0.0f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {20, {0.0f, 0.031754f, 0.133975f, 0.338562f, 1.000000f}},
    {21, {0.0f, 0.661438f, 0.866025f, 0.968246f, 1.000000f}},
    {22, {0.0f, 0.066987f, 0.500000f, 0.933013f, 1.000000f}},
    {23, {0.0f, 0.027344f, 0.234375f, 0.527344f, 1.000000f}},
    {24, {0.0f, 0.472656f, 0.765625f, 0.972656f, 1.000000f}},
    {25, {0.0f, 0.117188f, 0.500000f, 0.882812f, 1.000000f}},
    {26, {0.0f, -0.064137f, -0.087698f, 0.182590f, 1.000000f}},
    {27, {0.0f, 0.817410f, 1.087697f, 1.064137f, 1.000000f}},
    {28, {0.0f, -0.099682f, 0.500000f, 1.099682f, 1.000000f}},
    {29, {0.0f, -0.005524f, -0.015625f, 0.088388f, 1.000000f}},
    {30, {0.0f, 0.911612f, 1.015625f, 1.005524f, 1.000000f}},
    {31, {0.0f, 0.011969f, 0.500000f, 0.988031f, 1.000000f}},
    {32, {0.0f, 0.663337f, 1.051016f, 0.986345f, 1.000000f}},
    {33, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {34, {0.0f, -0.397748f, 0.250000f, -0.044194f, 0.0f}},
    {35, {0.0f, 0.156250f, 0.500000f, 0.843750f, 1.000000f}},
    {36, {0.0f, 0.312500f, 0.625000f, 0.937500f, 1.000000f}},
    {37, {0.0f, 0.500000f, 1.000000f, 0.500000f, 0.0f}},
};

} // namespace

TEST(TweenEase, EveryNamedEaseMatchesItsReferenceAndHitsItsEndsExactly) {
    for (const auto& row : kEases) {
        const auto ease = static_cast<TweenEase>(row.ease);
        // Index i stands for t = 0.25·i, so i = 3 compares at[3] with the ease at 0.75. The
        // tolerance covers the six-decimal rounding of the table as well as float arithmetic.
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(EvaluateEase(ease, 0.25f * static_cast<float>(i)), row.at[static_cast<std::size_t>(i)], 2e-5f)
                << TweenEaseName(ease) << " at " << 0.25 * i;
        // Ends exactly, so a finished tween stands on its target (or back at its start).
        EXPECT_EQ(EvaluateEase(ease, 0), 0.0f) << TweenEaseName(ease);
        // Compared with the row's own last value and not with 1, because some eases return to
        // their start.
        EXPECT_EQ(EvaluateEase(ease, 1), row.at[4]) << TweenEaseName(ease);
    }
    // The shake's swings fall between the quarter points; the punch peaks early.
    EXPECT_NEAR(EvaluateEase(TweenEase::Shake, 1.0f / 16), 0.9375f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(TweenEase::Punch, 0.1f), 0.81f, 1e-5f);
    // Time outside 0 to 1 is clamped before the curve is applied. A bare t² would give 1 for -1
    // and 4 for 2, so both lines tell clamping from plain evaluation.
    EXPECT_EQ(EvaluateEase(TweenEase::QuadIn, -1), 0.0f);
    EXPECT_EQ(EvaluateEase(TweenEase::QuadIn, 2), 1.0f);
    EXPECT_EQ(TweenEaseName(TweenEase::QuadOut), "QuadOut");
    EXPECT_EQ(TweenEaseName(TweenEase::PingPong), "PingPong");
    // A number that names no ease still gets a printable name.
    EXPECT_EQ(TweenEaseName(static_cast<TweenEase>(99)), "?");
}

TEST(AnimationCurve, HermiteBetweenKeysFlatOutsideAndReadFromSceneJson) {
    // The arguments are start time, start value, end time and end value. A quarter of the way from
    // 0 to 2 is 0.5; outside the keys the nearest key's value holds, so 7 gives 2 and not the 14
    // that the slope would reach.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(-3), 0);
    EXPECT_FLOAT_EQ(line.Evaluate(7), 2);
    // The midpoint is 0.5 for a straight line too, so the sample at 0.25 is the one that shows the
    // S shape: 3/16 − 2/64 = 0.15625.
    const AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(s.Evaluate(0.25f), 0.15625f); // 3t² − 2t³ with flat tangents
    // A curve without keys evaluates to 0, and one with a single key gives that key's value at any
    // time, here 4 even before the key's own time of 0.5.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
    AnimationCurve one;
    one.AddKey(0.5f, 4);
    EXPECT_FLOAT_EQ(one.Evaluate(0), 4);
    // AddKey returns the index at which the key landed. Time 0.1 sorts ahead of the existing 0.5,
    // hence 0.
    EXPECT_EQ(one.AddKey(0.1f, 1), 0); // kept in time order

    // Each key leaves out some fields, the first its mode and the second its weights, so the read
    // has to accept partial keys.
    const reflect::Value v = reflect::TypeOf<AnimationCurve>()->FromJson(Json::parse(R"(
        {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2, "inWeight": 0.2, "outWeight": 0.4},
                  {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0, "weightedMode": 3}]})"));
    const auto* curve = static_cast<const AnimationCurve*>(v.InstancePointer(reflect::TypeOf<AnimationCurve>()));
    // ASSERT and not EXPECT: the lines below dereference the pointer and index both keys, so the
    // test has to stop here if either check fails.
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->keys.size(), 2u);
    // Weights and mode survive the read, yet the value expected below is the plain unweighted
    // Hermite one.
    EXPECT_FLOAT_EQ(curve->keys[0].outWeight, 0.4f);
    EXPECT_EQ(curve->keys[1].weightedMode, 3);
    // h10·2 + h01 at s = 0.5: 0.125·2 + 0.5
    EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 0.75f);
}

TEST(TweenRunner, MovesToTheEndThenCompletesOnceAfterTheLastStep) {
    TestWorld world;
    SceneObject* ball = world.Create("Ball");
    // Starting away from the origin shows that the tween runs from the object's current position:
    // x must go from 1 to 3, not from 0.
    ball->GetTransform()->SetPosition({1, 0, 0});
    auto& runner = TweenRunner::Of(world.world());
    std::vector<std::string> order;
    std::vector<float> steps;
    // The completion text reads the position at the moment of the call, which proves that the
    // object already stands on its target when OnComplete runs.
    runner.Move(ball, {3, 4, 0}, 0.25f)
        .SetEase(TweenEase::QuadIn)
        .OnUpdate([&](float p) { steps.push_back(p); })
        .OnComplete([&] { order.push_back("done at x " + std::to_string(ball->GetTransform()->Position().x)); });
    world.Step(kDt);
    EXPECT_FLOAT_EQ(ball->GetTransform()->Position().x, 1 + 2 * 0.0625f); // QuadIn at 0.25, from (1, 0)
    // Three of the four steps have run, so the tween is at 0.75 and must not have completed yet.
    world.Steps(2, kDt);
    EXPECT_TRUE(order.empty());
    world.Step(kDt);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "done at x 3.000000");
    EXPECT_EQ(ball->GetTransform()->Position(), Vector3(3, 4, 0));
    // OnUpdate receives the eased progress, not the elapsed share of time: 0.25² = 0.0625, 0.5² =
    // 0.25, 0.75² = 0.5625, then 1. These are all exact in binary, so comparing with == is sound.
    EXPECT_EQ(steps, (std::vector<float>{0.0625f, 0.25f, 0.5625f, 1.0f}));
    // Further steps would expose a completion that fires again or a finished tween that stays in
    // the runner.
    world.Steps(3, kDt);
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST(TweenRunner, ACancelledTweenNeverCompletesAndCancelAllStopsOnlyThatObject) {
    TestWorld world;
    SceneObject* a = world.Create("A");
    SceneObject* b = world.Create("B");
    auto& runner = TweenRunner::Of(world.world());
    int doneA = 0, doneB = 0, doneValue = 0;
    runner.Move(a, {1, 0, 0}, 0.25f).OnComplete([&] { ++doneA; });
    runner.Scale(a, {2, 2, 2}, 0.25f).OnComplete([&] { ++doneA; });
    runner.Move(b, {1, 0, 0}, 0.25f).OnComplete([&] { ++doneB; });
    runner.Value(0, 1, 0.25f, [](float) {}, a).OnComplete([&] { ++doneValue; }); // guarded by a, not owned
    world.Step(kDt);
    EXPECT_TRUE(runner.IsTweening(a));
    runner.CancelAll(a);
    // The value tween that names a as its guard is still running at this point, so neither
    // IsTweening nor CancelAll counts a guard as the tween's object.
    EXPECT_FALSE(runner.IsTweening(a));
    // Cancelling leaves the object where the last step put it; it neither jumps to the target nor
    // goes back to its start.
    const Vector3 stopped = a->GetTransform()->Position();
    world.Steps(6, kDt);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(doneValue, 1);
    EXPECT_EQ(a->GetTransform()->Position(), stopped);

    // The setters return the handle, so it can be kept after the chain and used to cancel later.
    TweenHandle h = runner.Move(b, {5, 0, 0}, 1).OnComplete([&] { ++doneB; });
    world.Step(kDt);
    h.Cancel();
    EXPECT_FALSE(h.IsRunning());
    h.SetEase(TweenEase::BackIn).OnComplete([&] { ++doneB; }); // on an ended tween: nothing
    // Twenty steps are 1.25 seconds, longer than the tween's full second, so a cancel that had
    // failed would show up as a second count in doneB.
    world.Steps(20, kDt);
    EXPECT_EQ(doneB, 1);
}

TEST(TweenRunner, ADestroyedObjectsTweensEndSilentlyAndGuardedValuesStopWriting) {
    TestWorld world;
    SceneObject* ball = world.Create("Ball");
    SceneObject* star = world.Create("Star");
    auto& runner = TweenRunner::Of(world.world());
    int completions = 0, writes = 0;
    runner.Move(ball, {9, 9, 9}, 0.25f).OnComplete([&] { ++completions; });
    runner.Value(0, 1, 0.25f, [&](float) { ++writes; }, star).OnComplete([&] { ++completions; });
    world.Step(kDt);
    EXPECT_EQ(writes, 1);
    // Both objects go between two steps, with their tweens a quarter done. The next step has to
    // notice the loss before it moves the ball or calls the writer, so the write count stays at 1.
    world->DestroyImmediate(ball);
    world->DestroyImmediate(star);
    world.Steps(8, kDt);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(writes, 1);
    // Tweens that lost their object are removed, not just left idle.
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST(TweenRunner, ZeroOrNegativeTimeEndsInTheFirstStepWithEachEventOnce) {
    TestWorld world;
    SceneObject* ball = world.Create("Ball");
    auto& runner = TweenRunner::Of(world.world());
    // A negative time behaves like zero: no division by the duration may reach the callback, which
    // sees a progress of exactly 1.
    for (float seconds : {0.0f, -1.0f}) {
        int steps = 0, done = 0;
        // Put back to the start so that the second pass has a movement of its own to prove.
        ball->GetTransform()->SetPosition({0, 0, 0});
        runner.Move(ball, {2, 0, 0}, seconds).OnUpdate([&](float p) {
            ++steps;
            EXPECT_EQ(p, 1.0f);
        }).OnComplete([&] { ++done; });
        world.Step(kDt);
        // The second step gives a repeated update or completion the chance to show itself.
        world.Step(kDt);
        EXPECT_EQ(steps, 1) << seconds;
        EXPECT_EQ(done, 1) << seconds;
        EXPECT_EQ(ball->GetTransform()->Position(), Vector3(2, 0, 0));
    }
}

TEST(TweenRunner, IgnoringTheTimeScaleRunsWhileTheGameIsStopped) {
    TestWorld world;
    SceneObject* a = world.Create("Scaled");
    SceneObject* b = world.Create("Unscaled");
    auto& runner = TweenRunner::Of(world.world());
    runner.Move(a, {1, 0, 0}, 0.25f);
    runner.Move(b, {1, 0, 0}, 0.25f).SetIgnoreTimeScale(true);
    Time::SetTimeScale(0);
    // Five steps are 0.3125 seconds of unscaled time, enough to finish b's 0.25 seconds, while a
    // receives no time at all.
    world.Steps(5, kDt);
    EXPECT_EQ(a->GetTransform()->Position().x, 0);
    EXPECT_EQ(b->GetTransform()->Position().x, 1);
    // Sets the scale back to 1, which also keeps later tests from inheriting a stopped clock. The
    // scaled tween was paused and not dropped, so it now runs to its end.
    Time::SetTimeScale(1);
    world.Steps(5, kDt);
    EXPECT_EQ(a->GetTransform()->Position().x, 1);
}

TEST(TweenRunner, SequencesDelaysAndTheOtherKinds) {
    TestWorld world;
    SceneObject* o = world.Create("Thing");
    auto* group = o->AddComponent<CanvasGroup>();
    SceneObject* camObject = world.Create("Camera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->SetOrthographicSize(5);
    auto& runner = TweenRunner::Of(world.world());
    std::vector<std::string> order;
    TweenHandle first = runner.MoveLocal(o, {1, 0, 0}, 0.125f).OnComplete([&] { order.push_back("move"); });
    TweenHandle second = runner.RotateLocal(o, {0, 0, 350}, 0.125f).OnComplete([&] { order.push_back("rotate"); });
    // Linked before the first step, so the rotation has not begun when it is told to wait for the
    // move.
    runner.Then(first, second);
    // The delay comes on top of the duration: 0.25 + 0.125 seconds is six steps, which makes this
    // the last to finish.
    runner.Alpha(group, 0.25f, 0.125f).SetDelay(0.25f).OnComplete([&] { order.push_back("alpha"); });
    runner.OrthoSize(cam, 3, 0.125f).OnComplete([&] { order.push_back("ortho"); });
    // Must outlive the tween, because the callback writes to it by reference. One of two steps
    // takes red from 1 to 0.5.
    Color seen;
    runner.ValueColor(Color(1, 0, 0, 1), Color(0, 0, 1, 0), 0.125f, [&](Color c) { seen = c; });
    world.Step(kDt);
    EXPECT_EQ(o->GetTransform()->LocalEulerAngles(), Vector3(0, 0, 0)); // waits for the move
    EXPECT_FLOAT_EQ(seen.r, 0.5f);
    world.Step(kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"move", "ortho"}));
    // Started in the frame the move ended; from 0 the short way to 350 is 10 degrees back: half way is 355.
    EXPECT_NEAR(o->GetTransform()->LocalEulerAngles().z, 355, 1e-3);
    // This makes six steps in total. The rotation ended on the third and the alpha on the sixth,
    // hence their order.
    world.Steps(4, kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"move", "ortho", "rotate", "alpha"}));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 3);

    // Cancelling the first step of a sequence drops the rest.
    int later = 0;
    TweenHandle a = runner.Scale(o, {2, 2, 2}, 0.25f);
    runner.Then(a, runner.Scale(o, {3, 3, 3}, 0.25f).OnComplete([&] { ++later; }));
    world.Step(kDt);
    a.Cancel();
    // Ten steps would be enough for both scalings. The zero running count shows that the waiting
    // tween was removed and does not sit in the runner for ever.
    world.Steps(10, kDt);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST(TweenRunner, SplinePassesThroughItsInnerPointsAndCustomCurvesAndBadEases) {
    TestWorld world;
    SceneObject* bee = world.Create("Bee");
    auto& runner = TweenRunner::Of(world.world());
    // The first and last points only shape the curve; the path runs from the second point to the
    // fourth. Doubling the ends makes it start and stop on them, and two equal segments put the
    // middle point at half time.
    const std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {4, 0, 0}};
    std::vector<Vector3> seen;
    runner.Spline(bee, points, 0.25f).OnUpdate([&](float) { seen.push_back(bee->GetTransform()->Position()); });
    world.Steps(4, kDt);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[1].x, 2, 1e-5); // half way: the middle point
    EXPECT_NEAR(seen[1].y, 2, 1e-5);
    EXPECT_EQ(seen[3], Vector3(4, 0, 0));
    // Three points are too few for a segment. The call logs an error and returns a handle that
    // tests false instead of starting a tween.
    EXPECT_FALSE(runner.Spline(bee, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1));
    EXPECT_EQ(world.CountLog(LogType::Error, "at least 4 points"), 1);

    // A custom curve: the ease's curve in place of a named one.
    float last = -1;
    // The curve falls from 1 to 0, so the value runs backwards: 0.75 · 10 = 7.5 after one step.
    // The end follows the curve's last key, leaving 0 and not the target of 10.
    runner.Value(0, 10, 0.25f, [&](float v) { last = v; }).SetCurve(AnimationCurve::Linear(0, 1, 1, 0));
    world.Step(kDt);
    EXPECT_FLOAT_EQ(last, 7.5f);
    world.Steps(3, kDt);
    EXPECT_FLOAT_EQ(last, 0);

    // Values that are not named eases run linearly, each logged once.
    for (int i = 0; i < 3; ++i) runner.Value(0, 1, 0.25f, [&](float v) { last = v; }).SetEase(static_cast<TweenEase>(40));
    // A different unnamed value, so it gets a warning of its own; the log shows it as ease 0.
    runner.Value(0, 1, 0.25f, [](float) {}).SetEase(TweenEase::NotUsed);
    world.Step(kDt);
    EXPECT_FLOAT_EQ(last, 0.25f);
    // Three tweens used the value 40 but one warning is expected, so the logging is per value and
    // not per tween.
    EXPECT_EQ(world.CountLog(LogType::Warning, "Tween ease 40"), 1);
    EXPECT_EQ(world.CountLog(LogType::Warning, "Tween ease 0"), 1);
}
