// The surfing game as the beehive launches it: the template played by holding the pointer, with whales
// sent at the board, until its task "Finished".
#include "activities/surfingzize/CreateObject.h"
#include "activities/surfingzize/Surfer.h"
#include "activities/surfingzize/Waves.h"

#include "support/ActivityHarness.h"

#include "behaviours/counters/Counter.h"
#include "foundation/config/PhysicsSettingsStartUp.h"
#include "hub/hive/ActivityItem.h"

#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::SceneObject;

namespace {

// The harness with the parts of the game the tests look at. They are filled in by Start, so
// nothing but Start may be called before it has returned true.
struct Play : testing_support::ActivityHarness {
    Surfer* surfer = nullptr;
    Waves* waves = nullptr;
    engine::Ref<Tessel::Tidbits::Counter> misses;
    int died = 0;

    ~Play() { engine::Physics2DSettings::Reset(); }

    /// Launched as a fixed game of the beehive's list: no course unit, no arguments; with the physics
    /// settings the app loads at start-up.
    bool Start(bool creatures) {
        ZestLib::PhysicsSettingsStartUp::Load();
        engine::Screen::SetSize(1600, 900);
        ActivityItem item;
        item.InteractionCode = "SurfingZize";
        item.ThumbnailName = "SurfingZize";
        launcher().LaunchActivityItem(item);
        if (!launcher().IsActivityRunning()) return false;
        // One step lets the launched scene run before its objects are looked up. With the spawner
        // then switched off, no creature comes unless a test sends it.
        world().Step();
        if (!creatures) Find("Spawner")->SetActive(false);
        surfer = Find("Surfer")->GetComponent<Surfer>();
        waves = Find("Water")->GetComponent<Waves>();
        surfer->died.AddListener([this] { ++died; });
        misses.Reset(Find("Misses")->GetComponent<Tessel::Tidbits::Counter>());
        return surfer && waves;
    }
    float BoardAngle() const {
        const auto* t = surfer->Owner()->GetTransform();
        return engine::Vector3::SignedAngle(engine::Vector3::Up(), t->Up(), engine::Vector3::Forward());
    }
    float BoardY() const { return surfer->Owner()->GetTransform()->Position().y; }
    /// A hold at that height of the screen, for that many seconds.
    void Hold(float screenFraction, double seconds) {
        // Presses in the middle of the 1600 wide screen and leaves the pointer down: the hold goes
        // on after the call until a test releases it.
        world().PressPointer({800, 900 * screenFraction});
        world().Steps(static_cast<int>(seconds * 60));
    }
    void Release() {
        world().ReleasePointer();
        world().Step();
    }
    void ExpectNoErrors() {
        for (const auto& e : world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    }
};

} // namespace

// The pointer is held for 4 s of the loop and the swell then runs on for 6 s. The board has to
// rise more than 0.5 above its calm height, tilt less than 45 degrees and end nearly level.
TEST(SurfingZizePlay, AHeldPointerMakesAWaveTheBoardRidesUpright) {
    Play p;
    ASSERT_TRUE(p.Start(false));
    p.world().Steps(60);
    const float calm = p.BoardY();
    p.Hold(0.9f, 0.1);
    // The level follows the height of the pointer, here 0.9 of the screen times 0.2, or 0.18.
    EXPECT_NEAR(p.waves->Level(), 0.9f * 0.2f, 1e-3);
    float highest = calm, steepest = 0;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        if (frame == 4 * 60) p.world().ReleasePointer(); // and the swell runs on
        p.world().Step();
        highest = std::max(highest, p.BoardY());
        steepest = std::max(steepest, std::fabs(p.BoardAngle()));
        // These are asserted in each frame, so the test ends at the first one in which the rider
        // dies or the board drifts 3 units from the middle.
        ASSERT_FALSE(p.surfer->isDead);
        ASSERT_LT(std::fabs(p.surfer->Owner()->GetTransform()->Position().x), 3) << frame;
    }
    EXPECT_EQ(p.waves->Level(), 0);
    EXPECT_GT(highest, calm + 0.5f);
    EXPECT_LT(steepest, 45);
    EXPECT_LT(std::fabs(p.BoardAngle()), 15);
    p.ExpectNoErrors();
}

TEST(SurfingZizePlay, AWhaleSentIntoTheBoardKillsOnceAndTheGameFinishes) {
    Play p;
    ASSERT_TRUE(p.Start(false));
    p.world().Steps(30);
    // The spawner is inactive, but calling DoEntered directly still creates a whale. The spawn
    // point is set by hand, so both whales start from the same known side.
    auto* create = p.Find("Spawner/Whale")->GetComponent<SurfinVuvir::CreateObject>();
    create->spawnTransform.Reset(p.Find("Spawn Points/Whale Right")->GetTransform());
    create->DoEntered();
    create->DoEntered(); // a second one close behind finds the rider gone
    // Looked up before the death, because the rider then moves from the board to the activity and
    // this path no longer leads to it.
    SceneObject* rider = p.Find("Surfer/Rider");
    ASSERT_TRUE(p.world().StepUntil([&] { return p.died > 0; }, 20));
    EXPECT_EQ(rider->Parent(), p.Activity());
    // Read at the moment of death, before the game plays on to its end.
    const int misses = p.misses->count;
    EXPECT_TRUE(p.StepUntilFinished());
    EXPECT_EQ(p.died, 1);
    EXPECT_EQ(misses, 0);
    p.ExpectNoErrors();
}

// With creatures on and no seed set, what meets the board is left open. The test asks just that
// the game ends within the limit of 120 and logs no error.
TEST(SurfingZizePlay, HoldingReleasingAndWaitingPlaysToTheEnd) {
    Play p;
    ASSERT_TRUE(p.Start(true));
    p.Hold(0.8f, 2);
    p.Release();
    EXPECT_TRUE(p.StepUntilFinished(120));
    p.ExpectNoErrors();
}
