// Traceable letters played by a scripted finger frame by frame: either end of an open stroke, a closed
// stroke, two strokes sharing an end, early lifts, a disabled letter, one-point strokes, fast fingers.
#include "TracingFixture.h"

#include <gtest/gtest.h>

using namespace tracing_test;

namespace {

// Plays a letter of four strokes with a scripted finger and checks which points are shown, which
// strokes complete and which events are raised. A press picks the strokes that have an end there,
// dragging narrows them down by their areas and advances through their points, and a lift or
// leaving the last area fails the attempt. A counter listens to the letter's events from before
// the first frame, so the tests can require that an event comes exactly once.
struct Counts {
    int started = 0, succeeded = 0, failed = 0, traced = 0, single = 0;
    // One entry for each start, holding how many strokes were still possible at that press.
    std::vector<std::size_t> potential;
    TracingStroke* lastSingle = nullptr;

    void Watch(TraceableLetter* letter) {
        letter->onStrokeStarted.AddListener([this](const std::vector<TracingStroke*>& s) {
            ++started;
            potential.push_back(s.size());
        });
        letter->onStrokeSucceeded.AddListener([this] { ++succeeded; });
        letter->onStrokeFailed.AddListener([this] { ++failed; });
        letter->onTracingSucceeded.AddListener([this] { ++traced; });
        letter->onSinglePotentialStrokeRemaining.AddListener([this](TracingStroke* s) {
            ++single;
            lastSingle = s;
        });
    }
};

const std::vector<Vector2> kOpen = Along({{0, 0}, {2, 0}});
// The last point lies 0.05 above the first, less than the point radius of 0.1, so the ends overlap
// and the stroke counts as closed. Its four sides give 4 steps each, which makes 17 points with
// the first.
const std::vector<Vector2> kClosed = Along({{5, 0}, {6, 0}, {6, 1}, {5, 1}, {5, 0.05f}});
// Ends at (10, 0), where kAcross begins, so a press there belongs to both strokes.
const std::vector<Vector2> kDown = Along({{10, 2}, {10, 0}});
const std::vector<Vector2> kAcross = Along({{10, 0}, {12, 0}});

struct ThreeShapes : ::testing::Test {
    testing_support::TestWorld w;
    // Members are built in declaration order: the strokes need the letter, and the letter needs
    // the world. The order of the strokes also matters, because NextStroke goes through them in
    // the order they were added.
    Letter l{w};
    TracingStroke* open = l.AddStroke("Open", kOpen);
    TracingStroke* closed = l.AddStroke("Closed", kClosed);
    TracingStroke* down = l.AddStroke("Down", kDown);
    TracingStroke* across = l.AddStroke("Across", kAcross);
    Counts c;

    void SetUp() override {
        c.Watch(l.letter);
        w.Step();
    }
    static std::vector<Vector2> Reversed(std::vector<Vector2> v) {
        std::reverse(v.begin(), v.end());
        return v;
    }
};

} // namespace

TEST_F(ThreeShapes, ResetShowsEndsAndAClosedStrokeItsFirstPointOnly) {
    std::vector<bool> ends(kOpen.size(), false);
    ends.front() = ends.back() = true;
    EXPECT_EQ(Letter::Shown(open), ends);
    std::vector<bool> first(kClosed.size(), false);
    first.front() = true;
    EXPECT_EQ(Letter::Shown(closed), first);
    EXPECT_TRUE(closed->endpointsOverlap);
    EXPECT_FALSE(open->endpointsOverlap);
    EXPECT_EQ(l.letter->NextStroke(), open);
    // At least one reset is logged for each of the four strokes.
    EXPECT_GE(w.CountLog(engine::LogType::Log, "Resetting"), 4);
}

TEST_F(ThreeShapes, AnOpenStrokeTracesFromEitherEndAndIsSaved) {
    l.Press(kOpen.back());
    EXPECT_EQ(open->StartPoint(), open->Points().back().Get()); // the reversed order is expected
    l.Trace(Reversed(kOpen), 0.1f);
    EXPECT_TRUE(open->IsComplete);
    EXPECT_FALSE(open->Owner()->ActiveSelf());
    EXPECT_FALSE(l.drag->Owner()->ActiveSelf());
    EXPECT_EQ(c.succeeded, 1);
    EXPECT_EQ(c.failed, 0);
    ASSERT_EQ(l.letter->tracing->lines.size(), 1u);
    EXPECT_GE(l.letter->tracing->lines[0].size(), 2u);
    EXPECT_FLOAT_EQ(l.letter->tracing->lines[0].back().x, 0); // ends on the stroke's last point
    EXPECT_EQ(l.letter->NextStroke(), closed);
    l.Lift();
    EXPECT_EQ(c.failed, 0); // the drag was hidden by the success: no early end follows
}

TEST_F(ThreeShapes, AFastFingerReachesEveryPointInOrder) {
    l.Trace(kOpen, 0.5f); // twice the spacing, five times the radius each frame
    EXPECT_TRUE(open->IsComplete);
    EXPECT_EQ(c.succeeded, 1);
    l.Lift();
}

TEST_F(ThreeShapes, AClosedStrokeShowsBothNeighboursThenTurnsWhichEverWayIsTaken) {
    l.Press(kClosed.front());
    const std::size_t n = kClosed.size();
    std::vector<bool> neighbours(n, false);
    // A closed stroke may be taken either way round, so after the press on its start both the
    // second point (1) and the one before the last (15 of 0 to 16) are offered.
    neighbours[1] = neighbours[n - 2] = true;
    EXPECT_EQ(Letter::Shown(closed), neighbours);
    // Round the other way: up the left side first.
    l.DragTo(kClosed[n - 2], 0.1f);
    EXPECT_EQ(closed->StartPoint(), closed->Points().back().Get()); // the path was reversed
    // The test compares before it decrements, so the body runs with i from 14 down to 1. Point 15
    // has been reached already, and point 0 is left for the last drag.
    for (std::size_t i = n - 2; i-- > 1;) l.DragTo(kClosed[i], 0.2f);
    EXPECT_FALSE(closed->IsComplete);
    EXPECT_FALSE(closed->Points().back()->Owner()->ActiveSelf()); // the closing point shows only at the end
    l.DragTo(kClosed.front(), 0.1f); // the first point again, then the closing point beside it
    EXPECT_TRUE(closed->IsComplete);
    EXPECT_EQ(c.succeeded, 1);
}

TEST_F(ThreeShapes, ASharedEndMakesTwoPotentialStrokesUntilOneAreaIsLeft) {
    l.Press(kAcross.front());
    ASSERT_EQ(c.potential, std::vector<std::size_t>{2});
    // Point 4 is (11, 0). The down stroke's area is its points plus a margin of 0.3, so it ends at
    // x 10.3, while the across stroke's area reaches 12.3. Leaving one of two areas narrows the
    // choice and is no failure.
    l.DragTo(kAcross[4], 0.2f); // out of the down stroke's area
    EXPECT_EQ(c.single, 1);
    EXPECT_EQ(c.lastSingle, across);
    EXPECT_EQ(c.failed, 0);
    l.DragTo(kAcross.back(), 0.2f);
    EXPECT_TRUE(across->IsComplete);
    EXPECT_FALSE(down->IsComplete);
    EXPECT_EQ(c.succeeded, 1);
}

TEST_F(ThreeShapes, LeavingEveryPotentialAreaFailsOnceAndResets) {
    l.Press(kOpen.front());
    l.DragTo({1, 0}, 0.2f);
    // The area ends at y 0.3, and the finger passes it in the second of ten frames, at 0.4. The
    // other eight frames outside must not add failures.
    l.DragTo({1, 2}, 0.2f);
    EXPECT_EQ(c.failed, 1);
    EXPECT_FALSE(l.drag->Owner()->ActiveSelf());
    EXPECT_EQ(Letter::Shown(open).front(), true);
    l.Lift();
    EXPECT_EQ(c.failed, 1); // a hidden drag fails nothing more
}

TEST_F(ThreeShapes, ALiftMidStrokeFailsOnceAndKeepsCompleteStrokes) {
    l.Trace(kOpen, 0.2f);
    l.Lift();
    l.Trace({kDown.front(), kDown[3]}, 0.2f);
    // Stopping at (10, 1.25), inside the area, is not yet a failure; only the lift makes it one.
    EXPECT_EQ(c.failed, 0);
    l.Lift();
    EXPECT_EQ(c.failed, 1);
    EXPECT_TRUE(open->IsComplete);
    EXPECT_FALSE(down->IsComplete);
    std::vector<bool> ends(kDown.size(), false);
    ends.front() = ends.back() = true;
    EXPECT_EQ(Letter::Shown(down), ends);
    EXPECT_FALSE(l.drag->Owner()->ActiveSelf());
}

TEST_F(ThreeShapes, ADisabledLetterResetsThePressedStrokeButStartsNoDrag) {
    l.letter->SetEnabled(false);
    l.Press(kOpen.back());
    std::vector<bool> pressed(kOpen.size(), false);
    pressed.back() = true;
    // Just the pressed end stays shown, so the stroke did react to the press, though the letter
    // started no drag.
    EXPECT_EQ(Letter::Shown(open), pressed);
    EXPECT_FALSE(l.drag->Owner()->ActiveSelf());
    EXPECT_EQ(c.started, 0);
    l.DragTo(kOpen.front(), 0.2f);
    EXPECT_FALSE(open->IsComplete);
}

TEST_F(ThreeShapes, EveryStrokeTracedRaisesTracingSucceededOnce) {
    // The down stroke comes before the across stroke, so it is already complete when their shared
    // end is pressed again.
    for (const auto* path : {&kOpen, &kClosed, &kDown, &kAcross}) {
        l.Trace(*path, 0.2f);
        l.Lift();
    }
    EXPECT_EQ(c.succeeded, 4);
    EXPECT_EQ(c.traced, 1);
    EXPECT_TRUE(l.letter->IsComplete());
    EXPECT_EQ(l.letter->NextStroke(), nullptr);
    EXPECT_EQ(l.letter->tracing->lines.size(), 4u);
}

TEST_F(ThreeShapes, AutoCompleteSavesEachStrokeAlongItsPointsAndRaisesNothing) {
    l.letter->AutoComplete();
    EXPECT_TRUE(l.letter->IsComplete());
    ASSERT_EQ(l.letter->tracing->lines.size(), 4u);
    EXPECT_EQ(l.letter->tracing->lines[1].size(), kClosed.size());
    EXPECT_EQ(c.succeeded + c.traced, 0);
}

TEST(TracingStrokeEdges, AOnePointStrokeCompletesWhenEnteredAndAnEmptyOneCountsAsTraced) {
    testing_support::TestWorld w;
    Letter l(w);
    auto* dot = l.AddStroke("Dot", {{0, 0}});
    // Built by hand because AddStroke reads points[0] and so needs at least one point.
    auto* empty = w.Create("Empty", l.root)->AddComponent<TracingStroke>();
    Counts c;
    c.Watch(l.letter);
    w.Step();
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "no points"), 1);
    EXPECT_TRUE(empty->IsComplete);
    l.Press({0, 0});
    EXPECT_TRUE(dot->IsComplete);
    EXPECT_EQ(c.succeeded, 1);
    // The empty stroke already counts as complete, so the dot was the last one open and its
    // success also finishes the letter.
    EXPECT_EQ(c.traced, 1);
}
