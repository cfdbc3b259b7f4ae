// The counters: the bounded counter's steps, errors and shown count, and the reset of the right-answer count.
#include "behaviours/counters/CorrectCount.h"
#include "behaviours/counters/Counter.h"
#include "behaviours/counters/Incrementor.h"
#include "behaviours/counters/SimpleCounter.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::LogType;
using testing_support::TestWorld;
using Tessel::Tidbits::Counter;

namespace {

// Notes the counter's events as text in the order they come, so a whole run can be compared as one
// list. The world must be declared before the counter, because members are made in that order and
// the counter is created in it. The listeners hold this, so a scene must stay where it was built
// and not be copied.
struct CounterScene {
    TestWorld world;
    Counter* counter = world.Create("Counter")->AddComponent<Counter>();
    std::vector<std::string> raised;
    explicit CounterScene(int max, bool reFire = false) {
        counter->Max = max;
        counter->reFireEvents = reFire;
        counter->onMaxReached.AddListener([this] { raised.push_back("max"); });
        counter->onZeroReached.AddListener([this] { raised.push_back("zero"); });
        counter->onValueChangedInBetween.AddListener([this](std::int32_t v) { raised.push_back(std::to_string(v)); });
    }
};

} // namespace

// Reaching the maximum raises "max" in place of the value 3. The fourth step finds the counter
// full: it logs an error, or with reFire raises "max" again without one. Either way the count
// stays at 3.
TEST(Counter, CountsUpToMaxThenComplainsOrFiresAgain) {
    struct Case {
        bool reFire;
        std::vector<std::string> raised;
        int errors;
    } cases[] = {{false, {"1", "2", "max"}, 1}, {true, {"1", "2", "max", "max"}, 0}};
    for (const auto& c : cases) {
        CounterScene s(3, c.reFire);
        for (int i = 0; i < 4; ++i) s.counter->Increment();
        EXPECT_EQ(s.raised, c.raised) << c.reFire;
        EXPECT_EQ(s.world.CountLog(LogType::Error, "Count is already at max value 3"), c.errors);
        EXPECT_EQ(s.counter->count, 3);
        EXPECT_TRUE(s.counter->AtOrAboveMax());
    }
}

// From 2 the steps give 1, then "zero" in place of the value 0, then an error. The list is cleared
// first to drop the events from counting up.
TEST(Counter, CountsDownToZeroThenComplains) {
    CounterScene s(3);
    s.counter->Increment();
    s.counter->Increment();
    s.raised.clear();
    for (int i = 0; i < 3; ++i) s.counter->Decrement();
    EXPECT_EQ(s.raised, (std::vector<std::string>{"1", "zero"}));
    EXPECT_EQ(s.world.CountLog(LogType::Error, "Count is already 0"), 1);
    EXPECT_EQ(s.counter->count, 0);
}

TEST(Counter, SetValueShowsNextFrameAndPastMaxIsAnError) {
    CounterScene s(3, /*reFire=*/true);
    // The value is taken over on the next frame: until then both the count and AtOrAboveMax give
    // the old state. It is not cut to the maximum, so 5 stands although Max is 3.
    s.counter->SetValue(5);
    EXPECT_EQ(s.counter->count, 0);
    EXPECT_FALSE(s.counter->AtOrAboveMax());
    s.world.Step();
    EXPECT_EQ(s.counter->count, 5);
    EXPECT_TRUE(s.counter->AtOrAboveMax());
    // Past the maximum even reFire does not help: the step logs the error and raises nothing. The
    // empty list also shows that SetValue raised no event of its own.
    s.counter->Increment();
    EXPECT_TRUE(s.raised.empty());
    EXPECT_EQ(s.world.CountLog(LogType::Error, "Count is already at max value 3"), 1);
}

TEST(Counter, DisabledItIgnoresStepsSilently) {
    CounterScene s(3);
    s.counter->SetEnabled(false);
    // At 0 an enabled counter would raise "1" here and "zero" on the way back, so the empty list
    // proves that both steps were dropped.
    s.counter->Increment();
    s.counter->Decrement();
    EXPECT_TRUE(s.raised.empty());
    EXPECT_EQ(s.counter->count, 0);
    EXPECT_EQ(s.world.CountLog(LogType::Error), 0);
}

// The fourth step shows 0 and never 4, so eight steps reset twice. Each reset passes the counter's
// own object to the listeners.
TEST(CorrectCount, ResetsOnEveryFourthAndTellsOnlyWhileEnabled) {
    TestWorld world;
    auto* cc = world.Create("Answers")->AddComponent<CorrectCount>();
    std::vector<std::string> resets;
    cc->onReset.AddListener([&](engine::SceneObject* o) { resets.push_back(o->Name()); });
    std::vector<int> values;
    for (int i = 0; i < 8; ++i) {
        cc->Increment();
        values.push_back(cc->currentValue);
    }
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(resets, (std::vector<std::string>{"Answers", "Answers"}));
    // Disabling silences the event but not the reset: the value still goes from 2 to 0, while the
    // list stays at two entries.
    cc->SetEnabled(false);
    cc->currentValue = 2;
    cc->Reset();
    EXPECT_EQ(cc->currentValue, 0);
    EXPECT_EQ(resets.size(), 2u);
}

TEST(SimpleCounters, StepWithoutBounds) {
    TestWorld world;
    auto* simple = world.Create("Simple")->AddComponent<SimpleCounter>();
    // Nothing stops this counter at zero: two steps down give -2.
    simple->Decrement();
    simple->Decrement();
    EXPECT_EQ(simple->count, -2);
    simple->Reset();
    EXPECT_EQ(simple->count, 0);
    auto* inc = world.Create("Orders")->AddComponent<Incrementor>();
    // Each step adds delta, so two steps of 5 make 10.
    inc->delta = 5;
    inc->Increment();
    inc->Increment();
    EXPECT_EQ(inc->value, 10);
}
