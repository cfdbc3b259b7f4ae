// Bright Spot as a session plays it: the template launched with a unit of the course, the bugs bouncing
// inside the garden's fence, fleeing a held finger, and tapped one by one until its task "Finished".
#include "activities/brightspot/BouncyObjectManager.h"

#include "support/ActivityHarness.h"

#include "behaviours/movement/SeekAndFlee.h"

#include "foundation/config/PhysicsSettingsStartUp.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kBugs = 5;
// The fence's inner edge less a bug's radius, with a little give for the contact's slop.
constexpr float kReach = 4.3f - 0.55f + 0.02f;

struct Play : testing_support::ActivityHarness {
    bool Start(int unit) {
        engine::Screen::SetSize(1600, 900);
        ZestLib::PhysicsSettingsStartUp::Load(); // the layers the app runs with
        return Launch("BrightSpot", unit);
    }
    engine::SceneObject* Bug(int i) const { return Find("Spot/Bug " + std::to_string(i)); }
    engine::Vector2 At(int i) const {
        const engine::Vector3 p = Bug(i)->GetTransform()->Position();
        return {p.x, p.y};
    }
    engine::Vector2 Velocity(int i) const { return Bug(i)->GetComponent<engine::Rigidbody2D>()->Velocity(); }
    /// The first bug outside the fence, 0 when none is.
    int Escaped() const {
        for (int i = 1; i <= kBugs; ++i)
            if (const engine::Vector2 at = At(i); std::max(std::abs(at.x), std::abs(at.y)) > kReach) return i;
        return 0;
    }
    float Darkness() const { return Find("Overlay")->GetComponent<engine::SpriteRenderer>()->GetColor().a; }
    std::string Picture(int i) const {
        const auto& sprite = Bug(i)->Find("Picture")->GetComponent<engine::SpriteRenderer>()->GetSprite();
        return sprite ? sprite->Name() : std::string();
    }
    engine::Vector2 ScreenOf(engine::Vector2 world) const {
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
};

} // namespace

TEST(BrightSpotPlay, TheBugsKeepBouncingInsideTheFenceAtTheUnitsSpeed) {
    const struct {
        int unit;
        const char* picture;
        float speed;
    } units[] = {{1, "ReadingRailroad_ladybird", 2}, {2, "Counting_bee", 3}};
    for (const auto& u : units) {
        SCOPED_TRACE(u.unit);
        Play p;
        ASSERT_TRUE(p.Start(u.unit));
        p.world().Steps(30);
        const auto* manager = p.Find("Bounce")->GetComponent<BouncyObjectManager>();
        ASSERT_EQ(manager->velocities.size(), std::size_t(kBugs));
        for (int i = 1; i <= kBugs; ++i) EXPECT_EQ(p.Picture(i), u.picture);
        // Ten seconds: every bug stays inside, and neither a wall nor another bug slows it down.
        for (int frame = 0; frame < 600; ++frame) {
            p.world().Step();
            ASSERT_EQ(p.Escaped(), 0) << "frame " << frame;
            for (int i = 1; i <= kBugs; ++i) {
                ASSERT_NEAR(p.Velocity(i).Magnitude(), manager->velocities[i - 1].Magnitude() * u.speed, 0.05f * u.speed)
                    << "bug " << i << " frame " << frame;
            }
        }
    }
}

TEST(BrightSpotPlay, ABugFleesAHeldFingerAndEachCaughtBugLightsTheGarden) {
    Play p;
    ASSERT_TRUE(p.Start(1));
    p.world().Steps(30);

    // The finger held just ahead of a bug on its way: the bug turns away instead of running under it,
    // and none of the bugs it scares is pushed through the fence.
    const engine::Vector2 finger = p.At(3) + p.Velocity(3).Normalized() * 1.2f;
    p.world().PressPointer(p.ScreenOf(finger));
    float nearest = 100;
    for (int frame = 0; frame < 120; ++frame) {
        p.world().Step();
        nearest = std::min(nearest, engine::Vector2::Distance(p.At(3), finger));
        ASSERT_EQ(p.Escaped(), 0) << "frame " << frame;
    }
    EXPECT_GT(nearest, 0.5f);
    EXPECT_NE(p.Bug(3)->GetComponent<Tessel::Tidbits::SeekAndFlee>()->fleeTarget.Get(), nullptr);
    p.world().ReleasePointer();
    p.world().Steps(40);
    EXPECT_FLOAT_EQ(p.Darkness(), 0.7f) << "a press beside the bugs catches none";

    const float darkness[] = {0.58f, 0.46f, 0.34f, 0.22f, 0};
    for (int i = 1; i <= kBugs; ++i) {
        EXPECT_FALSE(p.Finished());
        ASSERT_TRUE(p.Tap(p.Bug(i)));
        p.world().Steps(10);
        EXPECT_FALSE(p.Bug(i)->ActiveSelf()) << "bug " << i;
        EXPECT_NEAR(p.Darkness(), darkness[i - 1], 1e-4) << "bug " << i;
    }
    for (const auto& e : p.world().Log()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    ASSERT_TRUE(p.StepUntilFinished());
    EXPECT_TRUE(p.StepUntilCompletionDelivered());
}
