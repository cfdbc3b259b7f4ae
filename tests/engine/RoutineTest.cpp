/*
 * Checks when routines run, pause, resume and end. A routine started on a behaviour runs at once
 * up to its first co_await, and each world step may then resume it. The small routines below
 * report progress through counters that the tests compare after a known number of steps. Other
 * cases cover stopping through the owner, scaled against real time, nested routines and
 * exceptions.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Counts destructions, which shows that a routine's locals are released even when its body never
// reaches the end.
struct Cleanup {
    int* count;
    ~Cleanup() { ++*count; }
};

class Host : public Behaviour {};

Routine Counting(int* ticks, int* cleanups) {
    Cleanup c{cleanups};
    for (;;) {
        // Counting before the await makes the first tick happen inside StartRoutine, so three
        // steps later the total is 1 + 3 = 4.
        ++*ticks;
        co_await NextFrame{};
    }
}

Routine ScaledThenReal(int* stage) {
    co_await WaitForSeconds{0.5};
    *stage = 1;
    co_await WaitForSecondsRealtime{0.5};
    *stage = 2;
}

Routine RealOnly(int* stage) {
    co_await WaitForSecondsRealtime{0.25};
    *stage = 1;
}

Routine Child(int* steps) {
    ++*steps;
    co_await NextFrame{};
    ++*steps;
}

Routine Parent(int* steps, bool* done) {
    co_await Child(steps);
    *done = true;
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
}

} // namespace

TEST(Routines, RunAtOnceToFirstAwaitThenOncePerFrame) {
    TestWorld w;
    auto* h = w.Create("o")->AddComponent<Host>();
    int ticks = 0, cleanups = 0;
    h->StartRoutine(Counting(&ticks, &cleanups));
    EXPECT_EQ(ticks, 1);
    w.Steps(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(cleanups, 0);
}

TEST(Routines, StopWithOwnerAndRunCleanupOnce) {
    struct Case {
        const char* how;
        void (*stop)(TestWorld&, SceneObject*, Host*);
    };
    const Case cases[] = {
        {"destroy", [](TestWorld& w, SceneObject* o, Host*) { w->Destroy(o); }},
        {"deactivate", [](TestWorld&, SceneObject* o, Host*) { o->SetActive(false); }},
        {"StopAllRoutines", [](TestWorld&, SceneObject*, Host* h) { h->StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        TestWorld w;
        auto* o = w.Create("o");
        auto* h = o->AddComponent<Host>();
        int ticks = 0, cleanups = 0;
        h->StartRoutine(Counting(&ticks, &cleanups));
        w.Step();
        c.stop(w, o, h);
        w.Steps(3);
        EXPECT_EQ(cleanups, 1) << c.how;
        // One tick at the start and one from the step make 2. The limit of 3 leaves room for one
        // more resume, but not for a routine that keeps running.
        EXPECT_LE(ticks, 3) << c.how;
        // The scheduler must drop the stopped routine as well, not just skip it.
        EXPECT_EQ(w->Routines().Count(), 0u) << c.how;
    }
}

TEST(Routines, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    TestWorld w;
    auto* h = w.Create("o")->AddComponent<Host>();
    int ticks = 0, cleanups = 0;
    h->StartRoutine(Counting(&ticks, &cleanups));
    h->SetEnabled(false);
    // Only the object's active state stops routines, so the count still grows: 1 at the start plus
    // 2 steps gives 3.
    w.Steps(2);
    EXPECT_EQ(ticks, 3);
}

TEST(Routines, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsDoNot) {
    TestWorld w;
    auto* h = w.Create("o")->AddComponent<Host>();
    int scaled = 0, real = 0;
    w.Step();
    Time::SetTimeScale(0);
    h->StartRoutine(ScaledThenReal(&scaled));
    h->StartRoutine(RealOnly(&real));
    // At 60 steps a second this is one real second, well past the 0.25 real wait, while the 0.5
    // scaled wait has not advanced.
    w.Steps(60);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    Time::SetTimeScale(1);
    w.Steps(30); // 0.5 scaled seconds
    EXPECT_EQ(scaled, 1);
    // The second wait begins only when the first ends, so it needs its own 30 steps.
    w.Steps(30);
    EXPECT_EQ(scaled, 2);
}

TEST(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
    TestWorld w;
    auto* h = w.Create("o")->AddComponent<Host>();
    int steps = 0;
    bool done = false;
    h->StartRoutine(Parent(&steps, &done));
    // The child's first part already ran inside StartRoutine. The next step finishes the child and
    // continues the parent in that same step.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(done);
    w.Step();
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(done);
}

TEST(Routines, ConditionsEndOfFrameAndErrors) {
    TestWorld w;
    auto* o = w.Create("o");
    auto* h = o->AddComponent<Host>();
    bool flag = false;
    int resumed = 0;
    // The pointers are passed as parameters because those are copied into the coroutine frame.
    // Captures would live in the lambda object, a temporary that is gone once this statement ends.
    h->StartRoutine([](bool* f, int* r) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        ++*r;
        co_await EndOfFrame{};
        ++*r;
    }(&flag, &resumed));
    w.Steps(3);
    EXPECT_EQ(resumed, 0);
    flag = true;
    w.Step();
    // The condition and the end of the frame are both reached within one step, so both increments
    // show.
    EXPECT_EQ(resumed, 2);

    h->StartRoutine(Throws());
    // The throw comes after the first await, so it surfaces in this step and is logged with the
    // owner's path instead of leaving the step.
    w.Step();
    EXPECT_EQ(w.CountLog(LogType::Exception, "routine failed"), 1);
    EXPECT_EQ(w.Log().back().context, "~/o");

    o->SetActive(false);
    EXPECT_FALSE(h->StartRoutine(Throws()));
    EXPECT_EQ(w.CountLog(LogType::Warning, "inactive"), 1);
}
