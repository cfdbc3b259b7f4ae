// Measurements, exits and reactions: velocity and jerk (also over frames without time), the flick's
// reference scale and speed, leaving the area, the balloon's flights and clips, the block's drop and the
// star.
#include "behaviours/movement/BalloonSplineExit.h"
#include "behaviours/movement/BlockDrop.h"
#include "behaviours/movement/DestroyWhenBeyond.h"
#include "behaviours/movement/Distance.h"
#include "behaviours/movement/Flick.h"
#include "behaviours/movement/JerkEvents.h"
#include "behaviours/movement/MusicalStar.h"
#include "behaviours/movement/VelocityCalculator.h"

#include "support/TestWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders2D.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Vector2;
using engine::Vector3;
using testing_support::TestWorld;

namespace {
// A power of two is exact in binary, so times and speeds come out without rounding and many checks
// can compare for equality.
constexpr double kDt = 1.0 / 64;
engine::Transform* T(engine::Component* c) {
    return c->Owner()->GetTransform();
}
} // namespace

// Velocity is the move since the last measured frame divided by the frame's time. Half a unit in
// 1/64 s is 32, and -0.25 is -16; the z of 7 does not enter.
TEST(VelocityCalculator, MeasuresEachFrameAndKeepsItsValuesOverAFrameWithoutTime) {
    TestWorld world;
    auto* meter = world.Create("Meter")->AddComponent<VelocityCalculator>();
    // The first frame gives the meter a position to measure from before the object is moved.
    world.Step(kDt);
    T(meter)->SetPosition({0.5f, -0.25f, 7});
    world.Step(kDt);
    EXPECT_EQ(meter->velocity, (Vector2{32, -16}));
    EXPECT_FLOAT_EQ(meter->magnitude, std::sqrt(32.0f * 32 + 16 * 16));

    // With no time passing, a division would give infinity or NaN, so the frame is skipped and the
    // old values stand.
    engine::Time::SetTimeScale(0);
    T(meter)->SetPosition({1, 0, 7});
    world.Step(kDt);
    EXPECT_EQ(meter->velocity, (Vector2{32, -16}));
    EXPECT_FALSE(std::isnan(meter->magnitude));
    engine::Time::SetTimeScale(1);
    world.Step(kDt);
    // The skipped frame did not move the reference point either. The move from (0.5, -0.25) to (1,
    // 0) is measured now, which gives 32 and 16; had the reference moved on, this would read zero.
    EXPECT_EQ(meter->velocity, (Vector2{32, 16}));
}

TEST(Distance, MeasuresInThePlaneAndReadsZeroWithoutBothEnds) {
    TestWorld world;
    auto* d = world.Create("Ruler")->AddComponent<Distance>();
    engine::SceneObject* a = world.Create("A");
    engine::SceneObject* b = world.Create("B");
    // The z of 12 is there to be ignored: with it the distance would be 13 instead of 5.
    b->GetTransform()->SetPosition({3, 4, 12});
    d->target1 = a->GetTransform();
    d->target2 = b->GetTransform();
    world.Step(kDt);
    EXPECT_EQ(d->distance, 5);
    // A missing end must bring the reading to 0, not leave the last 5 standing.
    d->target2 = nullptr;
    world.Step(kDt);
    EXPECT_EQ(d->distance, 0);
}

TEST(JerkEvents, RaisesOnCrossingTheThresholdUpAndDown) {
    TestWorld world;
    auto* jerk = world.Create("Jerk")->AddComponent<JerkEvents>();
    jerk->jerkThreshold = 1000;
    std::vector<std::string> raised;
    jerk->jerkThresholdExceeded.AddListener([&] { raised.push_back("exceeded"); });
    jerk->jerkThresholdUnderseeded.AddListener([&] { raised.push_back("under"); });
    // Frames as long as the fixed step make each call to Step advance the clock by one fixed step.
    const double step = engine::Time::FixedDeltaTime();
    world.Steps(3, step); // still: no jerk
    EXPECT_TRUE(raised.empty());
    T(jerk)->SetPosition({1, 0, 0}); // a sudden move
    world.Step(step);
    EXPECT_EQ(raised, (std::vector<std::string>{"exceeded"}));
    // The single jump of 1 unit gives, by differences frame after frame, jerks of 1, -2, 1 and 0
    // in units of 1/step³. The sign counts, so the -2 lies below the threshold and splits the jolt
    // into two crossings up and two down. Eight frames leave time for all of it to settle.
    world.Steps(8, step); // still again: speed, then acceleration, then jerk fall back to zero
    EXPECT_EQ(raised, (std::vector<std::string>{"exceeded", "under", "exceeded", "under"}));
    EXPECT_FLOAT_EQ(jerk->deltaTime, static_cast<float>(step));
    EXPECT_FALSE(std::isnan(jerk->jerkLastFrame));
}

// The scale is the smaller of 1920 / width and 1080 / height. For 2048 × 1536 these are 0.94 and
// 0.70, so the height decides; for 2960 × 1440 they are 0.65 and 0.75, so the width does.
TEST(Flick, ScalesScreenPixelsToTheReferenceScreen) {
    struct Row {
        int w, h;
        float scale;
    } rows[] = {
        {2048, 1536, 1080.0f / 1536}, {2960, 1440, 1920.0f / 2960}, {1920, 1080, 1}, {1280, 720, 1.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.w);
        EXPECT_FLOAT_EQ(Flick::ReferenceScale(row.w, row.h), row.scale);
    }
}

TEST(Flick, RaisesTheSignedSpeedOfAFastPressAndReleaseAndAFiniteOneWithinAFrame) {
    TestWorld world;
    engine::Screen::SetSize(2048, 1536); // taken when the component is made
    auto* flick = world.Create("Flick")->AddComponent<Flick>();
    EXPECT_EQ(flick->width, 2048);
    std::vector<float> speeds;
    flick->onFlick.AddListener([&](float s) { speeds.push_back(s); });
    // The handlers are called by hand, each after the frame that brings in the pointer's change.
    // The release takes a frame of its own, so a gesture lasts one frame longer than asked.
    auto gesture = [&](Vector2 from, Vector2 to, int frames) {
        world.PressPointer(from);
        world.Step(kDt);
        flick->OnMouseDown();
        world.MovePointer(to);
        world.Steps(frames, kDt);
        world.ReleasePointer();
        world.Step(kDt);
        flick->OnMouseUp();
    };
    const float scale = 1080.0f / 1536;
    // The distance is the sum of both axes, 300 + 100, not the straight line of about 316. Four
    // frames are 1/16 s, hence the factor 16 and a speed of about 4500.
    gesture({100, 100}, {400, 200}, 3); // 400 pixels in 4 frames
    ASSERT_EQ(speeds.size(), 1u);
    EXPECT_NEAR(speeds[0], scale * 400 * 16, 0.5f);
    gesture({400, 200}, {100, 100}, 3); // down and left: negative
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_NEAR(speeds[1], -scale * 400 * 16, 0.5f);
    // 10 pixels in the same time scale to about 112 per second, which is not enough to raise the
    // event.
    gesture({100, 100}, {110, 100}, 3); // too slow
    EXPECT_EQ(speeds.size(), 2u);

    // Pressed and let go in one frame: one frame's time is taken, so the speed is large but finite.
    world.MovePointer({500, 500});
    world.Step(kDt);
    flick->OnMouseDown();
    world.MovePointer({600, 500});
    engine::Time::SetTimeScale(0); // no game time passes
    world.Step(kDt);
    flick->OnMouseUp();
    // Set back before the assertion, which leaves the test at once when it fails and would
    // otherwise leave time standing still.
    engine::Time::SetTimeScale(1);
    ASSERT_EQ(speeds.size(), 3u);
    EXPECT_TRUE(std::isfinite(speeds[2]));
    // The 100 pixels scale to about 70, so a speed above 500 means that less than 0.15 s was taken
    // as the duration.
    EXPECT_GT(speeds[2], 500);
}

// The area is half open: x from -20 up to but not including 20, y from -12 up to but not including
// 12. The last row lies just past the left edge, to show that this side has a limit too.
TEST(DestroyWhenBeyond, TheRightAndTopEdgesAreOutsideTheLeftAndBottomInside) {
    struct Row {
        Vector3 at;
        bool destroyed;
    } rows[] = {{{20, 0, 0}, true},
                {{-20, 0, 0}, false},
                {{0, 12, 0}, true},
                {{0, -12, 0}, false},
                {{-20.01f, 0, 0}, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at.x + row.at.y);
        TestWorld world;
        auto* guard = world.Create("Rock")->AddComponent<DestroyWhenBeyond>();
        T(guard)->SetPosition(row.at);
        int raised = 0;
        guard->onDestroy.AddListener([&] { ++raised; });
        // Two frames let the destruction take effect, and the event must still have been raised
        // only once. The object is then looked up by name, since guard may point to nothing.
        world.Steps(2, kDt);
        EXPECT_EQ(raised, row.destroyed ? 1 : 0);
        EXPECT_EQ(world.world().FindObject("Rock") == nullptr, row.destroyed);
    }
}

TEST(BalloonSplineExit, ThreeExitsCycleTheClipsAndEachFlightLastsItsClip) {
    TestWorld world;
    auto* balloon = world.Create("Balloon")->AddComponent<BalloonSplineExit>();
    // At 16000 samples per second these clips last 1, 0.5 and 1.5 seconds. Different lengths show
    // that each flight takes its time from its own clip.
    for (int n : {16000, 8000, 24000})
        balloon->sfxClips.push_back(engine::AudioClip::Create("pop" + std::to_string(n), n, 1, 16000));
    world.Step(kDt);
    auto* audio = balloon->GetComponent<engine::AudioSource>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->playOnAwake);
    int completed = 0;
    balloon->onExitComplete.AddListener([&] { ++completed; });
    std::vector<std::string> played;
    // Four exits over three clips bring the first clip round again.
    for (int i = 0; i < 4; ++i) {
        balloon->DoRandomExit();
        played.push_back(audio->Clip()->Name());
        const float seconds = audio->Clip()->Length();
        const auto& path = balloon->Path();
        EXPECT_EQ(path.size(), 5u); // no main camera: no random points between
        EXPECT_EQ(path[2], (Vector3{7.38f, -3.6f, 0}));
        const Vector3 end = path.back();
        EXPECT_TRUE(std::abs(end.x) == 13 || std::abs(end.y) == 10);
        // Stops one frame short of the clip's end, where the flight must still be running; the two
        // frames after that take it one frame past. For the half-second clip that is 31 and then
        // 33 frames.
        world.Steps(static_cast<int>(seconds * 64) - 1, kDt);
        EXPECT_EQ(completed, i);
        world.Steps(2, kDt);
        EXPECT_EQ(completed, i + 1);
        // The flight comes to rest on the last point but one. The final point of the path is not
        // reached.
        EXPECT_TRUE((T(balloon)->Position() - path[path.size() - 2]).Magnitude() < 1e-3f);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"pop16000", "pop8000", "pop24000", "pop16000"}));
}

TEST(BalloonSplineExit, WithoutClipsItFliesTwoSecondsSilently) {
    TestWorld world;
    auto* balloon = world.Create("Balloon")->AddComponent<BalloonSplineExit>();
    world.Step(kDt);
    int completed = 0;
    balloon->onExitComplete.AddListener([&] { ++completed; });
    balloon->DoRandomExit();
    EXPECT_FALSE(balloon->GetComponent<engine::AudioSource>()->IsPlaying());
    // Two seconds are 128 frames, so the flight is checked at 127 and again at 129. With no clips
    // the index must stay at 0.
    world.Steps(127, kDt);
    EXPECT_EQ(completed, 0);
    world.Steps(2, kDt);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(balloon->sfxIndex, 0);
}

TEST(BlockDrop, LandsAtItsScaledHeightAfterItsFallTime) {
    TestWorld world;
    engine::SceneObject* block = world.Create("Block");
    block->GetTransform()->SetPosition({2, 8, 1});
    // The landing height is half the y scale, 3 / 2 = 1.5, while x and z keep their values.
    block->GetTransform()->SetLocalScale({1, 3, 1});
    auto* drop = block->AddComponent<BlockDrop>();
    drop->fallTime = 0.5f;
    world.Steps(8, kDt);
    EXPECT_LT(block->GetTransform()->Position().y, 8);
    // The fall takes 32 frames and 40 have run by now, so this also checks that the block stays
    // where it landed.
    world.Steps(32, kDt);
    EXPECT_EQ(block->GetTransform()->Position(), (Vector3{2, 1.5f, 1}));
}

// The second name begins with the first, as a numbered copy's would, so matching by prefix would
// wrongly let it through. The handlers are called directly and no physics step is needed.
TEST(MusicalStar, ReactsToAClickAndToTheAvatarByItsExactName) {
    TestWorld world;
    auto* star = world.Create("Star")->AddComponent<MusicalStar>();
    int raised = 0;
    star->OnTriger.AddListener([&] { ++raised; });
    auto* avatar = world.Create("AvatarController")->AddComponent<engine::CircleCollider2D>();
    auto* lookalike = world.Create("AvatarController (1)")->AddComponent<engine::CircleCollider2D>();
    star->OnTriggerEnter2D(lookalike);
    EXPECT_EQ(raised, 0);
    star->OnTriggerEnter2D(avatar);
    EXPECT_EQ(raised, 1);
    star->OnMouseUpAsButton();
    EXPECT_EQ(raised, 2);
}
