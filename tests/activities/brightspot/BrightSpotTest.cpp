// Bright Spot's pieces on small scenes: the flee target under a held finger on the manual clock, the
// velocities handed out in turn and the overlay's opacity steps.
#include "activities/brightspot/BouncyObject.h"
#include "activities/brightspot/BouncyObjectManager.h"
#include "activities/brightspot/BrightSpotFlee.h"
#include "activities/brightspot/BrightSpotOpacityManager.h"

#include "behaviours/movement/SeekAndFlee.h"

#include "engine/camera/Camera.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using Fleer = Tessel::Tidbits::SeekAndFlee;

// Small scenes drive the pieces of the activity one at a time. This test holds a pointer over a
// BrightSpotFlee, which gives the bugs below it a shared flee target and takes it away some time
// after the release. The later tests call BouncyObjectManager, BrightSpotOpacityManager and the
// speed methods directly and compare exact numbers, so the order of the calls matters: velocities
// are handed out in turn and opacity builds on the step before.
TEST(BrightSpot, TheHeldFingerIsFledAndLetGoHalfASecondAfterLifting) {
    testing_support::TestWorld w;
    auto* camera = w.Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform()->SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5);
    auto* spot = w.Create("Spot")->AddComponent<BrightSpotFlee>();
    std::vector<Fleer*> bugs;
    for (int i = 0; i < 3; ++i) bugs.push_back(w.Create("Bug", spot->Owner())->AddComponent<Fleer>());
    int taps = 0;
    spot->onTap.AddListener([&] { ++taps; });
    w.Step();
    ASSERT_NE(spot->FleeTarget(), nullptr);

    w.PressPointer({0, 0});
    for (int frame = 0; frame < 120; ++frame) {
        w.Step();
        for (auto* bug : bugs) ASSERT_EQ(bug->fleeTarget.Get(), spot->FleeTarget()->GetTransform()) << frame;
    }
    // Holding the finger for 120 frames is still a single tap.
    EXPECT_EQ(taps, 1);
    const engine::Vector3 at = spot->FleeTarget()->GetTransform()->Position();
    w.ReleasePointer();
    // At sixty frames a second 29 steps are about 0.48 seconds, and the two below bring it to
    // about 0.52.
    w.Steps(29); // just under half a second
    for (auto* bug : bugs) EXPECT_TRUE(bug->fleeTarget) << "let go too soon";
    w.Steps(2);
    for (auto* bug : bugs) EXPECT_FALSE(bug->fleeTarget);

    spot->Pause(true);
    // The press is at another place than the first one, so a target that still followed the
    // pointer during the pause would be seen to move.
    w.PressPointer({300, 200});
    w.Steps(10);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(spot->FleeTarget()->GetTransform()->Position(), at);
    for (auto* bug : bugs) EXPECT_FALSE(bug->fleeTarget);
}

TEST(BrightSpot, SpeedsVelocitiesAndOpacitySteps) {
    testing_support::TestWorld w;
    auto* manager = w.Create("Manager")->AddComponent<BouncyObjectManager>();
    manager->velocities = {{1, 0}, {0, 1}, {-1, 0}};
    manager->velocityMultiplier = 2;
    // Each entry is multiplied by 2, and the fourth call starts again at the first entry.
    const engine::Vector2 expected[] = {{2, 0}, {0, 2}, {-2, 0}, {2, 0}};
    for (const auto& v : expected) EXPECT_EQ(manager->GetNextVelocity(), v);
    manager->useRandomSpeed = true;
    manager->SetRandomVelocity(3);
    // The random multiplier for 3 lies within one of it, from 2 to 4.
    EXPECT_GE(manager->RandomVelocityMultiplier(), 2);
    EXPECT_LE(manager->RandomVelocityMultiplier(), 4);

    auto* bug = w.Create("Bug");
    auto* body = bug->AddComponent<engine::Rigidbody2D>();
    // Without gravity the velocity given to the bug is still unchanged after the frame.
    body->SetGravityScale(0);
    bug->AddComponent<BouncyObject>();
    w.Step();
    // The four calls above ended on the first entry, so the bug receives {0, 1}. With random speed
    // on it is scaled by the random multiplier, not by 2.
    EXPECT_NEAR(body->Velocity().y, manager->RandomVelocityMultiplier(), 1e-3); // the second entry
    bug->GetComponent<BouncyObject>()->Scatter();
    EXPECT_EQ(body->Velocity(), engine::Vector2(10, 75));

    manager->velocities.clear();
    EXPECT_EQ(manager->GetNextVelocity(), engine::Vector2());
    EXPECT_EQ(w.CountLog(engine::LogType::Warning, "no velocities"), 1);

    auto* overlay = w.Create("Overlay");
    overlay->AddComponent<engine::SpriteRenderer>()->SetColor(engine::Color(0, 0, 0, 1));
    auto* opacity = overlay->AddComponent<BrightSpotOpacityManager>();
    opacity->count = 4;
    opacity->incrementalIntensity = 0.8f;
    opacity->endingIntensity = 0.05f;
    // Each call takes off 0.8 / 4 = 0.2, so the opacity goes from 1 to 0.8, 0.6 and 0.4. The
    // fourth, which completes the count, jumps to the ending value 0.05, and a further call stays
    // there.
    for (float alpha : {0.8f, 0.6f, 0.4f, 0.05f, 0.05f}) {
        opacity->DecreaseOpacity();
        EXPECT_NEAR(overlay->GetComponent<engine::SpriteRenderer>()->GetColor().a, alpha, 1e-5);
    }
    EXPECT_EQ(overlay->GetComponent<engine::SpriteRenderer>()->GetColor().r, 0);
}

TEST(BrightSpot, SpeedChangesReachEveryBugBelow) {
    testing_support::TestWorld w;
    auto* spot = w.Create("Spot")->AddComponent<BrightSpotFlee>();
    auto* a = w.Create("A", spot->Owner())->AddComponent<Fleer>();
    // This bug sits one level deeper, so the speed change has to reach past the direct children.
    auto* b = w.Create("B", w.Create("Group", spot->Owner()))->AddComponent<Fleer>();
    spot->ChangeSpeed(3);
    EXPECT_EQ(a->maxSpeed, 3);
    EXPECT_EQ(b->maxSpeed, 3);
    // The two speeds now differ, so the decrement is seen to work from each bug's own value: 3 to
    // 2 and 1.5 to 0.5.
    b->maxSpeed = 1.5f;
    spot->DecrementSpeed();
    EXPECT_EQ(a->maxSpeed, 2);
    EXPECT_EQ(b->maxSpeed, 1.5f - 1);
    spot->DecrementSpeed();
    EXPECT_EQ(b->maxSpeed, 0.5f); // not above 1: kept
}
