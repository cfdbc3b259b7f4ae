// The steady movers driven frame by frame: straight lines with drawn angles and rewinds, wandering from far
// away, the elliptic loop, parallax and clamped following, and tilt or touch steering.
#include "behaviours/movement/AccelerometerMovement.h"
#include "behaviours/movement/CustomScreenBorder.h"
#include "behaviours/movement/MatchTargetWithinConstraints.h"
#include "behaviours/movement/Paralax.h"
#include "behaviours/movement/RandomMovement.h"
#include "behaviours/movement/Rotate.h"
#include "behaviours/movement/SinMover.h"
#include "behaviours/movement/StraightLineMover.h"

#include "support/TestWorld.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector3;
using Tessel::Tidbits::RandomMovement;
using Tessel::Tidbits::StraightLineMover;
using testing_support::TestWorld;

namespace {

// 64 of these frames make one second exactly, so frame counts below read as times.
constexpr double kDt = 1.0 / 64;

Vector3 At(const engine::Component* c) {
    return c->Owner()->GetTransform()->Position();
}

bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    return (a - b).Magnitude() < eps;
}

} // namespace

// Both limits are reduced to less than a full turn with their sign kept, then put in order: -400
// and -380 become -40 and -20. The results are written back to the fields.
TEST(StraightLineMover, RandomAnglesAreReducedSwappedAndDrawnBetween) {
    struct Row {
        float min, max, wantMin, wantMax;
    } rows[] = {
        {350, 10, 10, 350}, // swapped: draws anywhere from 10° round to 350°
        {370, 20, 10, 20},  // reduced
        {-30, 30, -30, 30}, // the remainder keeps the sign
        {-400, -380, -40, -20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.min);
        TestWorld world;
        auto* mover = world.Create("Mover")->AddComponent<StraightLineMover>();
        mover->randomDirection = true;
        mover->minRandomAngle = row.min;
        mover->maxRandomAngle = row.max;
        // Every pass starts from the limits the last one wrote, so reducing and swapping must
        // leave finished values alone. Twenty draws also give the range a fair trial.
        for (int i = 0; i < 20; ++i) {
            mover->Initialize();
            EXPECT_FLOAT_EQ(mover->minRandomAngle, row.wantMin);
            EXPECT_FLOAT_EQ(mover->maxRandomAngle, row.wantMax);
            const float angle = std::atan2(mover->direction.y, mover->direction.x) * engine::Mathf::Rad2Deg;
            // atan2 gives -180..180; bring the drawn angle into the row's span.
            float a = angle;
            // In the row from 10 to 350, a drawn 270 comes back from atan2 as -90 and is turned up
            // to 270 again. A wrong angle cannot slip through: 90 in the row from -30 to 30 is
            // turned down to -270 and fails the lower limit. The small margin keeps a draw right
            // on a limit from being moved a whole turn.
            while (a < row.wantMin - 1e-3f)
                a += 360;
            while (a > row.wantMax + 1e-3f)
                a -= 360;
            EXPECT_GE(a, row.wantMin - 1e-3f);
            EXPECT_LE(a, row.wantMax + 1e-3f);
            // The direction must have length 1, or it would change the pace along with the
            // heading.
            EXPECT_NEAR(mover->direction.Magnitude(), 1, 1e-5);
        }
    }
}

TEST(StraightLineMover, StartsPausedPlaysAndTwoRewindsGoForwardsAtThirtySixTimesTheSpeed) {
    TestWorld world;
    auto* mover = world.Create("Mover")->AddComponent<StraightLineMover>();
    mover->Owner()->GetTransform()->SetPosition({1, 2, 3});
    // Drawing is switched off so that the speed of 0.5 set next is the one used.
    mover->randomizeSpeed = false;
    mover->baseSpeed = 0.5f;
    world.Steps(4, kDt);
    EXPECT_EQ(At(mover), (Vector3{1, 2, 3}));

    mover->Play();
    // One second at 0.5 moves the object half a unit up, the direction it has when none is set.
    world.Steps(64, kDt);
    EXPECT_TRUE(Near(At(mover), {1, 2.5f, 3}));
    // Rewinding multiplies the base speed by -6 times its argument, which counts as 1 when left
    // out. So 0.5 becomes -3, then 18, and with 0.5 the factor is -3 and gives -54. Calls build on
    // each other, so the sign flips each time.
    mover->Rewind();
    EXPECT_EQ(mover->baseSpeed, -3);
    // An eighth of a second at 3 units per second takes back 3/8 of a unit.
    world.Steps(8, kDt); // back along the line
    EXPECT_TRUE(Near(At(mover), {1, 2.5f - 3.0f / 8, 3}));
    mover->Rewind();
    EXPECT_EQ(mover->baseSpeed, 18); // 36 × 0.5, forwards
    mover->Rewind(0.5f);
    EXPECT_EQ(mover->baseSpeed, -54);

    mover->AdjustSpeedByFactor(0.5f);
    // The minimum takes hold at once: the multiplier reads 0.75 with no frame in between.
    mover->SetMinSpeeedMultiplier(0.75f);
    EXPECT_EQ(mover->speedMultiplier, 0.75f);
    // The object is back at its start without waiting for a frame, and the frames after it show
    // that it is paused there.
    mover->Reset(true);
    EXPECT_EQ(At(mover), (Vector3{1, 2, 3}));
    world.Steps(4, kDt);
    EXPECT_EQ(At(mover), (Vector3{1, 2, 3}));
}

TEST(StraightLineMover, PlayOnAwakeDrawsItsSpeed) {
    TestWorld world;
    auto* mover = world.Create("Mover")->AddComponent<StraightLineMover>();
    // The fields are set after the component is added but before the first frame, and that is
    // early enough for both the start and the draw.
    mover->playOnAwake = true;
    mover->minRandomSpeed = 2;
    mover->maxRandomSpeed = 3;
    world.Steps(2, kDt);
    EXPECT_FALSE(mover->IsPaused());
    EXPECT_GE(mover->baseSpeed, 2);
    EXPECT_LE(mover->baseSpeed, 3);
    EXPECT_GT(At(mover).y, 0);
}

TEST(RandomMovement, SwitchedOnFarFromTheOriginItFirstWalksThereThenWandersInItsBox) {
    TestWorld world;
    auto* wander = world.Create("Wanderer")->AddComponent<RandomMovement>();
    // The start is 50 units from the origin and far outside the box, along a 3-4-5 line: 5 units
    // of travel take 3 off x and 4 off y.
    wander->Owner()->GetTransform()->SetPosition({30, 40, 0});
    wander->LowLimit = {-1, -2};
    wander->HighLimit = {1, 2};
    world.Steps(10, kDt);
    EXPECT_EQ(At(wander), (Vector3{30, 40, 0})); // off until switched on

    wander->ToggleShouldMove(true);
    world.Steps(64, kDt); // 5 units towards the origin, on the straight line
    EXPECT_TRUE(Near(At(wander), {27, 36, 0}, 1e-3f));
    // 45 units remain, which take 9 seconds at 5 per second; ten seconds leave time to arrive
    // before the box is checked.
    world.Steps(64 * 10, kDt);
    for (int i = 0; i < 64 * 5; ++i) {
        // The limits are checked after every frame, since a look at the end alone could miss a
        // short trip outside.
        world.Step(kDt);
        const Vector3 p = At(wander);
        ASSERT_LE(std::abs(p.x), 1.001f);
        ASSERT_LE(std::abs(p.y), 2.001f);
    }
    // The goal has moved on from the origin, so the object is wandering and has not just stopped
    // there.
    EXPECT_NE(wander->Goal(), Vector3{});
}

TEST(SinMover, LoopsRoundItsEllipseOnceEverySpeedSecondsAndHoldsAtSpeedZero) {
    TestWorld world;
    auto* loop = world.Create("Loop")->AddComponent<SinMover>();
    loop->Owner()->GetTransform()->SetPosition({0, 0, 4});
    loop->speed = 2;
    loop->center = {1, 1};
    loop->magnitude = {3, 2};
    // The goal is the centre plus magnitude times sine for x and cosine for y, with one turn per
    // speed seconds. A quarter turn, 0.5 of 2 seconds, gives x = 1 + 3 and y = 1; a whole turn
    // gives x = 1 and y = 1 + 2.
    const engine::Vector2 quarter = loop->Goal(0.5), whole = loop->Goal(2);
    EXPECT_NEAR(quarter.x, 4, 1e-4);
    EXPECT_NEAR(quarter.y, 1, 1e-4);
    EXPECT_NEAR(whole.x, 1, 1e-4);
    EXPECT_NEAR(whole.y, 3, 1e-4);
    world.Steps(16, kDt);
    // The place follows from the time since the start and is not summed up from frame to frame.
    // Only x and y are driven, so z stays 4.
    const engine::Vector2 now = loop->Goal(engine::Time::TimeSinceStart());
    EXPECT_TRUE(Near(At(loop), {now.x, now.y, 4}));

    // A turn lasting 0 seconds would mean dividing by zero, so the object has to stay where it is
    // instead of going to NaN.
    loop->speed = 0;
    loop->affectY = false;
    const Vector3 held = At(loop);
    world.Steps(16, kDt);
    EXPECT_EQ(At(loop), held);
    EXPECT_FALSE(std::isnan(At(loop).x));
}

TEST(Paralax, AndMatchTarget_FollowTheirTargetsXAsTheyShould) {
    TestWorld world;
    engine::SceneObject* car = world.Create("Car");
    auto* hills = world.Create("Hills")->AddComponent<Paralax>();
    hills->Target = car;
    hills->rate = 0.5f;
    hills->Owner()->GetTransform()->SetPosition({0, 2, 1});
    auto* follower = world.Create("Follower")->AddComponent<ZestLib::MatchTargetWithinConstraints>();
    follower->target = car;
    follower->MinX = -5, follower->MaxX = 5, follower->MinY = 0, follower->MaxY = 1;

    car->GetTransform()->SetPosition({4, 0.5f, 9});
    // The follower takes over x and y but keeps its own z of 0, not the car's 9. The hills keep
    // their y and z as well.
    world.Step(kDt);
    EXPECT_EQ(At(hills), (Vector3{13, 2, 1}));
    EXPECT_EQ(At(follower), (Vector3{4, 0.5f, 0}));
    // The follower stays at its last place and does not move up to the limits of 5 and 1. The
    // hills go against the car at half its pace: 2 units to the right shift them 1 to the left.
    car->GetTransform()->SetPosition({6, 3, 9}); // both outside the limits: stays
    world.Step(kDt);
    EXPECT_EQ(At(hills), (Vector3{12, 2, 1}));
    EXPECT_EQ(At(follower), (Vector3{4, 0.5f, 0}));
}

TEST(Rotate, TurnsAboutItsOwnAxes) {
    TestWorld world;
    auto* spin = world.Create("Spin")->AddComponent<Tessel::Tidbits::Rotate>();
    spin->axis = {0, 0, 1};
    spin->speed = 90;
    // Half a second at 90 degrees per second makes 45.
    world.Steps(32, kDt);
    EXPECT_NEAR(spin->Owner()->GetTransform()->EulerAngles().z, 45, 1e-3);
}

TEST(AccelerometerMovement, StaysStillWithoutTiltOrKeysAndALeftTouchMovesLeftAtAQuarterSpeed) {
    TestWorld world;
    engine::Screen::SetSize(1000, 600);
    auto* move = world.Create("Car")->AddComponent<AccelerometerMovement>();
    // This world has no camera to take screen edges from, so keeping on screen is switched off.
    move->keepOnScreen = false;
    world.Steps(32, kDt);
    EXPECT_EQ(At(move), Vector3{});

    // The touch at 100 lies left of the middle of the 1000 pixel screen. It stays down until the
    // list is replaced, so it steers for the whole second.
    world.SetTouches({{0, {100, 300}}});
    world.Steps(64, kDt);
    EXPECT_TRUE(Near(At(move), {-2.5f, 0, 0}, 1e-3f)); // 0.25 × 10 units per second
    world.SetTouches({{0, {500, 300}}});               // exactly half: the keys' input (none) stays
    world.Steps(8, kDt);
    EXPECT_TRUE(Near(At(move), {-2.5f, 0, 0}, 1e-3f));
    world.SetTouches({});

    world.input().SetAcceleration({0.5f, 0, 0}); // tilt to the right, half way
    world.Steps(2, kDt);                         // the first frame latches it
    // The start is read only after the tilt has been latched, so the next 64 frames all count:
    // half tilt at 10 units per second gives 5.
    const float x = At(move).x;
    world.Steps(64, kDt);
    EXPECT_NEAR(At(move).x - x, 5, 1e-3);
    // The tilt is still set, so only the pause can be what holds the object.
    move->Pause(true);
    world.Steps(8, kDt);
    EXPECT_NEAR(At(move).x - x, 5, 1e-3);
}

TEST(AccelerometerMovement, KeepsOnScreenWithTheCustomBorderOnceHandedOver) {
    TestWorld world;
    engine::Screen::SetSize(1000, 500);
    engine::SceneObject* cameraObject = world.Create("Main Camera");
    // The tag marks this camera as the main one.
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // The size is half the height in view. At a screen ratio of 2 to 1 the width is twice the
    // height, which puts the right edge at x = 10.
    camera->SetOrthographicSize(5); // 20 × 10 units in view
    auto* move = world.Create("Car")->AddComponent<AccelerometerMovement>();
    auto* custom = move->Owner()->AddComponent<CustomScreenBorder>();
    move->Owner()->GetTransform()->SetPosition({30, 0, 0});
    world.Step(kDt);
    // The custom border is already attached but not yet handed over, so the plain screen edge
    // applies and 30 is pulled back to 10.
    EXPECT_NEAR(At(move).x, 10, 1e-3);
    custom->customScreenBorder.Right = 0.25f; // shared: changes after the hand-over hold too
    custom->ChangeScreenBorder();
    world.Step(kDt);
    // The border is a share of the full width: 0.25 of 20 units moves the limit in from 10 to 5,
    // and 0.5 moves it to 0.
    EXPECT_NEAR(At(move).x, 5, 1e-3);
    custom->customScreenBorder.Right = 0.5f;
    world.Step(kDt);
    EXPECT_NEAR(At(move).x, 0, 1e-3);
}
