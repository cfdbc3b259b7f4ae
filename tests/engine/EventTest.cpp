/*
 * Checks how events call, add and drop listeners, and what a seeded random source returns at its
 * bounds. Listeners write to locals captured by reference, so the expected vectors are a record of
 * call order. TestWorld collects the logged exceptions and supplies the object whose destruction
 * ends a tied listener.
 */
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

TEST(Events, SubscriptionOrderAndChangesDuringRaise) {
    TestWorld w; // captures the log of the failing listener
    Event<int> e;
    std::vector<int> seen;
    Connection second;
    e.Add([&](int v) { seen.push_back(10 + v); });
    second = e.Add([&](int v) { seen.push_back(20 + v); });
    e.Add([&](int v) {
        seen.push_back(30 + v);
        e.Add([&](int x) { seen.push_back(40 + x); }); // first called by the next raise
    });
    e.Add([&](int) { throw std::runtime_error("listener failed"); });
    e.Add([&](int v) {
        seen.push_back(50 + v);
        if (v == 1) e.Raise(2); // re-entrant
    });

    e.Raise(1);
    // The third listener adds another in both raises, yet neither 41 nor 42 appears: the nested
    // Raise(2) also skips what the unfinished Raise(1) added.
    EXPECT_EQ(seen, (std::vector<int>{11, 21, 31, 51, 12, 22, 32, 52}));
    EXPECT_EQ(w.CountLog(LogType::Exception, "listener failed"), 2);

    seen.clear();
    Connection remover = e.Add([&](int) {});
    e.Remove(remover);
    // A listener that removes one later in the list stops it from being called in this raise.
    Event<> e2;
    int calledLater = 0;
    Connection later;
    e2.Add([&] { e2.Remove(later); });
    later = e2.Add([&] { ++calledLater; });
    e2.Raise();
    e2.Raise();
    EXPECT_EQ(calledLater, 0);
    EXPECT_EQ(e2.Count(), 1u);

    e.Remove(second);
    e.Remove(second); // stale token: nothing happens
    e.Raise(3);
    // The two 43s come from listeners added during raises 1 and 2; the one added during raise 3
    // stays silent.
    EXPECT_EQ(seen, (std::vector<int>{13, 33, 53, 43, 43}));
}

TEST(Events, TiedListenerIsSkippedOnceItsObjectIsDestroyed) {
    TestWorld w;
    auto* o = w.Create("listener");
    SceneEvent<int> e;
    int withArg = 0, withoutArg = 0;
    e.AddListener(o, [&](int v) { withArg += v; });
    e.AddListener([&] { ++withoutArg; }); // a one-argument event takes argument-less listeners too
    e.Invoke(5);
    w->Destroy(o);
    w.Step();
    e.Invoke(5);
    EXPECT_EQ(withArg, 5);
    EXPECT_EQ(withoutArg, 2);
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(RandomSourceTest, RangeRulesAndSeeding) {
    RandomSource a(7), b(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6) << "the upper bound is excluded for integers";
        sawMin |= v == 3;
        EXPECT_EQ(v, b.Range(3, 6));
        const float f = a.Range(-1.f, 1.f);
        // The result is dropped, but b must draw as often as a or their next integers would
        // differ.
        b.Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(a.Range(4, 4), 4);
    // Reversed bounds give back the first argument.
    EXPECT_EQ(a.Range(5, 2), 5);
    EXPECT_FLOAT_EQ(a.Range(2.f, 2.f), 2.f);
}
