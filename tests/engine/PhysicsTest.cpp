/*
 * Runs 2D physics in small test worlds and compares the outcome with values worked out by hand:
 * friction, materials, joints, rays, overlap queries, layers, messages and bodies joined or
 * removed at run time. Objects are built first, then the world is stepped, and a recording
 * component counts the messages sent during the steps. Some checks skip stepping on purpose,
 * because queries and attachments must be right at once. The splitting of outlines into convex
 * pieces is tested directly, without a world.
 */
#include "support/TestWorld.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/Joints2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/Folders.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Counts every message it gets and remembers the last collision's view.
struct Recorder : Behaviour, ICollisionHandler2D, ITriggerHandler2D {
    int enter = 0, stay = 0, exit = 0, triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    Vector2 normal, relativeVelocity;
    Collider2D* lastOther = nullptr;
    // Called as the last statement of the enter handlers. A test destroys the owning object from
    // here, so the handlers must not touch members after it.
    std::function<void()> onEnter;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++enter;
        relativeVelocity = c.relativeVelocity;
        // Guards the index: a collision without contacts leaves the previous normal in place.
        if (c.ContactCount() > 0) normal = c.GetContact(0).normal;
        lastOther = c.collider;
        if (onEnter) onEnter();
    }
    void OnCollisionStay2D(const Collision2D&) override { ++stay; }
    void OnCollisionExit2D(const Collision2D&) override { ++exit; }
    void OnTriggerEnter2D(Collider2D* other) override {
        ++triggerEnter;
        lastOther = other;
        if (onEnter) onEnter();
    }
    void OnTriggerStay2D(Collider2D*) override { ++triggerStay; }
    void OnTriggerExit2D(Collider2D*) override { ++triggerExit; }
};

class PhysicsTest : public ::testing::Test {
protected:
    // The angle turns the box about z. Without the dynamic flag it gets no Rigidbody2D and stays
    // where its transform puts it.
    SceneObject* Box(const char* name, Vector2 at, Vector2 size, float degrees = 0, bool dynamic = false) {
        SceneObject* o = w.Create(name);
        o->GetTransform()->SetPosition(Vector3(at.x, at.y, 0));
        o->GetTransform()->SetEulerAngles(Vector3(0, 0, degrees));
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        if (dynamic) o->AddComponent<Rigidbody2D>();
        return o;
    }
    static Vector2 Pos(SceneObject* o) { return Vector2(o->GetTransform()->Position()); }

    TestWorld w;
};

TEST_F(PhysicsTest, BoxOnSlopeRestsOrSlidesByFriction) {
    struct Case {
        float friction;
        bool slides;
    } cases[] = {{1.0f, false}, {0.1f, true}};
    for (auto c : cases) {
        TestWorld local;
        auto mat = std::make_shared<PhysicsMaterial2D>("m", c.friction, 0);
        // A 30 degree slope: it holds a box only when friction exceeds tan(30) = 0.58.
        SceneObject* slope = local.Create("slope");
        slope->GetTransform()->SetEulerAngles(Vector3(0, 0, 30));
        auto* ground = slope->AddComponent<BoxCollider2D>();
        ground->SetSize({20, 1});
        ground->SetSharedMaterial(mat);
        SceneObject* box = local.Create("box");
        // The slope's normal, about (-0.5, 0.87). The box centre lies 1 unit along it, half the
        // slope's thickness plus half the box, so the box starts in contact and does not drop.
        const Vector2 up(-std::sin(30 * Mathf::Deg2Rad), std::cos(30 * Mathf::Deg2Rad));
        box->GetTransform()->SetPosition(Vector3(up * 1.0f));
        box->GetTransform()->SetEulerAngles(Vector3(0, 0, 30));
        box->AddComponent<BoxCollider2D>()->SetSharedMaterial(mat);
        auto* rb = box->AddComponent<Rigidbody2D>();
        local.Steps(60);
        const Vector2 settled = Vector2(box->GetTransform()->Position());
        local.Steps(60);
        const float moved = Vector2::Distance(settled, Vector2(box->GetTransform()->Position()));
        if (c.slides) {
            EXPECT_GT(moved, 1.0f) << c.friction;
        } else {
            EXPECT_LT(moved, 0.02f) << c.friction;
            EXPECT_LT(rb->Velocity().Magnitude(), 0.05f);
        }
    }
}

// The boxes are already at rest on the slope when the friction changes, so the edit must reach
// existing contacts as well as new ones. The slope has a material of its own, which leaves the
// edit to act through the boxes' shared one.
TEST_F(PhysicsTest, SharedMaterialEditReachesEveryUser) {
    auto mat = std::make_shared<PhysicsMaterial2D>("shared", 1.0f, 0);
    SceneObject* slope = Box("slope", {0, 0}, {40, 1}, 30);
    slope->GetComponent<BoxCollider2D>()->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>("g", 1.0f, 0));
    SceneObject* boxes[2];
    for (int i = 0; i < 2; ++i) {
        const float along = i * 3.0f - 1.5f;
        // A point on the slope: the distance along its direction (cos, sin) plus one unit along
        // its normal (-sin, cos). For the first box, at -1.5 along, this gives about (-1.80,
        // 0.12).
        const Vector2 at(std::cos(30 * Mathf::Deg2Rad) * along - std::sin(30 * Mathf::Deg2Rad), std::sin(30 * Mathf::Deg2Rad) * along + std::cos(30 * Mathf::Deg2Rad));
        boxes[i] = Box("box", at, {1, 1}, 30, true);
        boxes[i]->GetComponent<BoxCollider2D>()->SetSharedMaterial(mat);
    }
    w.Steps(60);
    const Vector2 before[2] = {Pos(boxes[0]), Pos(boxes[1])};
    EXPECT_LT(boxes[0]->GetComponent<Rigidbody2D>()->Velocity().Magnitude(), 0.05f);
    mat->SetFriction(0); // sqrt(0 * 1) = 0: both must slide now
    w.Steps(60);
    for (int i = 0; i < 2; ++i) EXPECT_GT(Vector2::Distance(before[i], Pos(boxes[i])), 1.0f) << i;
}

// The content folder must be set before the scene is loaded, since material names are looked up as
// files under its Resources folder. A name without a file gives a null material and one warning,
// and the object is still created.
TEST_F(PhysicsTest, SceneFilesNameOneSharedMaterialByItsResourceName) {
    const auto content = w.TempFolder() / "content";
    std::filesystem::create_directories(content / "Resources");
    std::ofstream(content / "Resources" / "Ice.json") << R"({"friction": 0.05, "bounciness": 0.5})";
    Folders::SetContent(content);
    auto report = scene::LoadDocumentText(w.world(), R"({"objects": [
      {"name": "A", "components": [{"type": "BoxCollider2D", "fields": {"SharedMaterial": "Ice"}},
                                   {"type": "Rigidbody2D", "fields": {"SharedMaterial": "Ice"}}]},
      {"name": "B", "components": [{"type": "CircleCollider2D", "fields": {"SharedMaterial": "Missing"}}]}]})",
                                          "Scenes/Ice.json");
    ASSERT_EQ(report.roots.size(), 2u);
    const auto& ice = report.roots[0]->GetComponent<BoxCollider2D>()->SharedMaterial();
    ASSERT_TRUE(ice);
    EXPECT_EQ(ice, report.roots[0]->GetComponent<Rigidbody2D>()->SharedMaterial()); // one instance, so edits reach both
    EXPECT_EQ(ice->Name(), "Ice");
    EXPECT_FLOAT_EQ(ice->Friction(), 0.05f);
    EXPECT_FLOAT_EQ(ice->Bounciness(), 0.5f);
    EXPECT_EQ(report.roots[1]->GetComponent<CircleCollider2D>()->SharedMaterial(), nullptr);
    EXPECT_EQ(w.CountLog(LogType::Warning, "Missing"), 1);
}

// Friction is the root of the product, sqrt(0.25 * 1) = 0.5. Bounciness is the larger value, so
// the floor's 0.9 wins over the ball's 0.
TEST_F(PhysicsTest, MaterialsCombineByGeometricMeanAndMaximum) {
    EXPECT_FLOAT_EQ(PhysicsMaterial2D::CombineFriction(0.25f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(PhysicsMaterial2D::CombineBounciness(0.2f, 0.7f), 0.7f);
    // A ball dropped on a bouncy floor comes back up even though the ball itself does not bounce.
    SceneObject* floor = Box("floor", {0, 0}, {10, 1});
    floor->GetComponent<BoxCollider2D>()->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>("b", 0.4f, 0.9f));
    SceneObject* ball = w.Create("ball");
    ball->GetTransform()->SetPosition({0, 3, 0});
    ball->AddComponent<CircleCollider2D>()->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>("n", 0.4f, 0));
    auto* rb = ball->AddComponent<Rigidbody2D>();
    bool rose = false;
    // Checked after each step, because the ball is rising only for part of the time and could be
    // falling again at the end.
    for (int i = 0; i < 90 && !rose; ++i) {
        w.Step();
        rose = rb->Velocity().y > 2;
    }
    EXPECT_TRUE(rose);
}

// The anchors are in the car's own space: 0.7 below its centre at height 1.2 gives 0.5, the height
// of the wheel centres, so the joints start unstrained. The wheels touch the ground line at 0. The
// rear wheel starts at x = -1 and rolls over the corner point at x = 0, so a snag there would show
// in the speed.
TEST_F(PhysicsTest, WheelJointCarReachesTheMotorSpeed) {
    SceneObject* ground = w.Create("ground");
    ground->AddComponent<EdgeCollider2D>()->SetPoints({{-20, 0}, {0, 0}, {40, 0}, {200, 0}});
    SceneObject* car = Box("car", {0, 1.2f}, {3, 0.5f}, 0, true);
    car->GetComponent<Rigidbody2D>()->SetMass(20);
    const float radius = 0.5f;
    for (float x : {1.0f, -1.0f}) {
        SceneObject* wheel = w.Create("wheel");
        wheel->GetTransform()->SetPosition({x, 0.5f, 0});
        wheel->AddComponent<CircleCollider2D>()->SetRadius(radius);
        auto* wrb = wheel->AddComponent<Rigidbody2D>();
        auto* joint = car->AddComponent<WheelJoint2D>();
        joint->SetAnchor({x, -0.7f});
        joint->SetConnectedBody(wrb);
        joint->SetSuspension({0.9f, 12, 90});
        joint->SetMotor({-360, 1000}); // one turn a second, clockwise: forward
        joint->SetUseMotor(true);
    }
    w.Steps(240);
    // One turn a second moves the car one circumference, 2 * PI * 0.5 = 3.14 units a second.
    const float expected = 2 * Mathf::PI * radius; // rolling without slipping
    EXPECT_NEAR(car->GetComponent<Rigidbody2D>()->Velocity().x, expected, 0.1f * expected);
    EXPECT_NEAR(car->GetComponent<WheelJoint2D>()->JointSpeed(), -360, 10);
    EXPECT_GT(Pos(car).x, 5.0f);
    EXPECT_NEAR(Pos(car).y, 1.2f, 0.3f);
}

// Distances run from the origin to the near surface: the box at x = 10 is 2 wide, so its face is
// at 9. The second direction has length 3 and still gives 9, so distances are in world units and
// not in multiples of the direction. The ray from (12, 10) meets the circle's right side at x = 1,
// after 11.
TEST_F(PhysicsTest, RaysReportPointNormalDistanceAndCollider) {
    Box("box", {10, 0}, {2, 2});
    SceneObject* round = w.Create("round");
    round->GetTransform()->SetPosition({0, 10, 0});
    round->AddComponent<CircleCollider2D>()->SetRadius(1);
    SceneObject* far = Box("far", {20, 0}, {2, 2});
    far->SetLayer(8);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vector2 origin, dir;
        float distance;
        int mask;
        const char* hit;
        float d;
        Vector2 normal;
    } cases[] = {
        {{0, 0}, {1, 0}, inf, ~0, "box", 9, {-1, 0}},
        {{0, 0}, {0, 3}, inf, ~0, "round", 9, {0, -1}},
        {{0, 0}, {1, 0}, 5, ~0, nullptr, 0, {}},                // too short
        {{0, 0}, {1, 0}, inf, 1 << 8, "far", 19, {-1, 0}},      // the mask skips the nearer box
        {{10, 0}, {0, 1}, inf, ~0, "box", 0, {0, -1}},          // starts inside: at once, facing back
        {{12, 10}, {-1, 0}, inf, ~0, "round", 11, {1, 0}},
    };
    for (auto& c : cases) {
        const RaycastHit2D h = Physics2D::Raycast(c.origin, c.dir, c.distance, c.mask);
        if (!c.hit) {
            EXPECT_FALSE(h);
            continue;
        }
        ASSERT_TRUE(h) << c.hit;
        EXPECT_EQ(h.collider->Owner()->Name(), c.hit);
        EXPECT_NEAR(h.distance, c.d, 1e-3f) << c.hit;
        EXPECT_NEAR(h.normal.x, c.normal.x, 1e-3f) << c.hit;
        EXPECT_NEAR(h.normal.y, c.normal.y, 1e-3f) << c.hit;
        // The direction has to be normalised here for the same reason, or the ray of length 3
        // would be scaled wrongly.
        EXPECT_NEAR(h.point.x, c.origin.x + c.dir.Normalized().x * c.d, 1e-3f);
    }
    std::vector<RaycastHit2D> all;
    ASSERT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, all), 2);
    // Hits come sorted by distance, nearest first, and the round object off the ray is left out.
    EXPECT_EQ(all[0].collider->Owner()->Name(), "box");
    EXPECT_EQ(all[1].collider->Owner()->Name(), "far");
}

// No step runs in this test, so the queries must pick up changes of scale and position by
// themselves.
TEST_F(PhysicsTest, OverlapQueriesFollowTransformsAndScale) {
    SceneObject* round = w.Create("round");
    round->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    SceneObject* box = Box("box", {5, 0}, {1, 1}, 45);
    EXPECT_FALSE(Physics2D::OverlapPoint({0.8f, 0}));
    round->GetTransform()->SetLocalScale({2, 2, 1}); // rebuilds the fixture at radius 1
    EXPECT_TRUE(Physics2D::OverlapPoint({0.8f, 0}));
    EXPECT_TRUE(Physics2D::OverlapCircle({5.6f, 0}, 0.1f)); // the rotated box reaches 0.707 along x
    // The query's nearest corner is (5.5, 0.5), and 0.5 + 0.5 is more than the 0.707 reach of the
    // turned box, so they do not meet. A test against its bounding box, which extends 0.707 both
    // ways, would report a hit.
    EXPECT_FALSE(Physics2D::OverlapBox({5.6f, 0.6f}, {0.2f, 0.2f}, 0));
    box->GetTransform()->SetPosition({-5, 0, 0});
    EXPECT_EQ(Physics2D::OverlapBox({-5, 0}, {0.2f, 0.2f}, 10), box->GetComponent<BoxCollider2D>());
    std::vector<Collider2D*> hits;
    // The circle spans x from -5.5 to 0.5 and so meets the box, now at -5, and the round collider,
    // which begins at -1.
    EXPECT_EQ(Physics2D::OverlapCircleAll({-2.5f, 0}, 3, hits), 2);
    const Vector2 closest = Physics2D::ClosestPoint({3, 0}, round->GetComponent<Collider2D>());
    EXPECT_NEAR(closest.x, 1, 1e-3f);
}

// Frames here are as long as a fixed step, so the scale is the number of steps per frame: 0 at
// scale 0 and 2 at scale 2.
TEST_F(PhysicsTest, TimeScaleDecidesHowManyStepsRun) {
    Box("body", {0, 0}, {1, 1}, 0, true);
    PhysicsWorld2D* physics = PhysicsWorld2D::Find(&w.world());
    ASSERT_NE(physics, nullptr);
    const float step = Time::FixedDeltaTime();
    w.Step(step); // settle the accumulator on whole steps
    const auto start = physics->StepCount();
    Time::SetTimeScale(0);
    w.Steps(10, step);
    EXPECT_EQ(physics->StepCount(), start);
    Time::SetTimeScale(2);
    w.Step(step);
    EXPECT_EQ(physics->StepCount(), start + 2);
}

// A layer's number is its index in the list, which puts Ground at 8 and Ghost at 9. The pair is
// written one way and asked for the other way, since the order must not matter. The solid box
// stays on its default layer and lands at 0.5 + 0.5 = 1, while the ghost falls through.
TEST_F(PhysicsTest, LayerMatrixFromSettingsBlocksAPair) {
    ASSERT_TRUE(Physics2DSettings::LoadJson(R"({"layers": ["Default", "", "", "", "", "", "", "", "Ground", "Ghost"],
        "ignoreLayerCollisions": [["Ground", "Ghost"]], "gravity": [0, -10]})"));
    EXPECT_EQ(LayerMask::NameToLayer("Ghost"), 9);
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Ghost"}), (1 << 8) | (1 << 9));
    EXPECT_TRUE(Physics2DSettings::GetIgnoreLayerCollision(9, 8));
    SceneObject* ground = Box("ground", {0, 0}, {10, 1});
    ground->SetLayer(8);
    SceneObject* ghost = Box("ghost", {-2, 2}, {1, 1}, 0, true);
    ghost->SetLayer(9);
    SceneObject* solid = Box("solid", {2, 2}, {1, 1}, 0, true);
    w.Steps(60);
    EXPECT_LT(Pos(ghost).y, -1.0f);
    EXPECT_NEAR(Pos(solid).y, 1.0f, 0.05f);
    EXPECT_FALSE(Physics2DSettings::LoadJson("{not json"));
    EXPECT_EQ(w.CountLog(LogType::Error, "not a JSON object"), 1);
    // A layer out of range is named as such, not as a name that matched nothing.
    ASSERT_TRUE(Physics2DSettings::LoadJson(R"({"ignoreLayerCollisions": [[8, 40], ["Ground", "Nowhere"]]})"));
    EXPECT_EQ(w.CountLog(LogType::Warning, "layer 40 is out of range (0 to 31)"), 1);
    EXPECT_EQ(w.CountLog(LogType::Warning, "a layer pair names no layer"), 1);
    LayerMask::SetLayerName(32, "Far");
    EXPECT_EQ(w.CountLog(LogType::Error, "Layer 32 is out of range (0 to 31)"), 1);
}

// Both sides carry a recorder, so the same impact must be told to floor and box, once to each.
// Resting afterwards gives stay messages and no further enter.
TEST_F(PhysicsTest, FallingBoxReportsItsImpactOnce) {
    auto* floorRec = Box("floor", {0, 0}, {10, 1})->AddComponent<Recorder>();
    SceneObject* box = Box("box", {0, 3}, {1, 1}, 0, true);
    auto* rec = box->AddComponent<Recorder>();
    w.Steps(90);
    EXPECT_EQ(rec->enter, 1);
    EXPECT_EQ(floorRec->enter, 1);
    EXPECT_EQ(rec->exit, 0);
    EXPECT_GT(rec->stay, 10);
    EXPECT_NEAR(rec->normal.y, 1, 1e-3f);       // from the floor towards the box
    EXPECT_GT(rec->relativeVelocity.y, 3.0f);   // the floor closing in from below at impact
    EXPECT_TRUE(box->GetComponent<Rigidbody2D>()->IsTouchingLayers(1));
    EXPECT_TRUE(box->GetComponent<Collider2D>()->IsTouching(floorRec->GetComponent<Collider2D>()));
    std::vector<ContactPoint2D> contacts;
    // A box lying flat touches the floor with two corners, which gives two contact points.
    EXPECT_EQ(box->GetComponent<Collider2D>()->GetContacts(contacts), 2);
}

// Neither object has a body; the probe is moved by its transform alone, from 0 to 10 in steps of
// 0.1. Two unit boxes overlap while their centres are less than 1 apart, from about 4 to 6, or
// some 20 steps, which leaves room for more than 5 stay messages.
TEST_F(PhysicsTest, TriggerMovedByItsTransformEntersAndExitsOnce) {
    SceneObject* wall = Box("wall", {5, 0}, {1, 1});
    auto* wallRec = wall->AddComponent<Recorder>();
    SceneObject* probe = Box("probe", {0, 0}, {1, 1});
    probe->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* rec = probe->AddComponent<Recorder>();
    for (int i = 0; i <= 100; ++i) {
        probe->GetTransform()->SetPosition({i * 0.1f, 0, 0});
        w.Step(Time::FixedDeltaTime());
    }
    for (auto* r : {rec, wallRec}) {
        EXPECT_EQ(r->triggerEnter, 1);
        EXPECT_EQ(r->triggerExit, 1);
        EXPECT_GT(r->triggerStay, 5);
        EXPECT_EQ(r->enter, 0);
    }
    EXPECT_EQ(rec->lastOther, wall->GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, DisablingATouchingColliderEndsItWithOneExit) {
    Box("zone", {0, 0}, {4, 4})->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    SceneObject* item = Box("item", {0, 0}, {1, 1});
    auto* rec = item->AddComponent<Recorder>();
    w.Steps(3);
    ASSERT_EQ(rec->triggerEnter, 1);
    item->GetComponent<BoxCollider2D>()->SetEnabled(false);
    // Checked before another step: the exit is sent from within SetEnabled, and the steps after it
    // must not send a second one.
    EXPECT_EQ(rec->triggerExit, 1);
    w.Steps(3);
    EXPECT_EQ(rec->triggerExit, 1);
    EXPECT_EQ(rec->triggerEnter, 1);
}

// Runs once with immediate and once with deferred destruction. With DestroyImmediate the box goes
// while its own enter callback is still running, in the middle of message delivery.
TEST_F(PhysicsTest, DestroyingInsideACallbackIsSafe) {
    for (bool immediate : {true, false}) {
        TestWorld local;
        SceneObject* floor = local.Create("floor");
        floor->AddComponent<BoxCollider2D>()->SetSize({10, 1});
        auto* floorRec = floor->AddComponent<Recorder>();
        std::vector<SceneObject*> boxes;
        for (int i = 0; i < 3; ++i) {
            SceneObject* b = local.Create("box");
            b->GetTransform()->SetPosition({i * 2.0f - 2, 2, 0});
            b->AddComponent<BoxCollider2D>();
            b->AddComponent<Rigidbody2D>();
            auto* r = b->AddComponent<Recorder>();
            r->onEnter = [&local, b, immediate] {
                if (immediate) local->DestroyImmediate(b);
                else local->Destroy(b);
            };
            boxes.push_back(b);
        }
        local.Steps(60);
        // The floor must hear of an enter and an exit for each of the three boxes, even though
        // they are destroyed on impact. Afterwards its own collider is the one left in the
        // simulation.
        EXPECT_EQ(floorRec->enter, 3) << immediate;
        EXPECT_EQ(floorRec->exit, 3) << immediate;
        EXPECT_EQ(local->FindObject("box"), nullptr);
        EXPECT_EQ(PhysicsWorld2D::Find(&local.world())->ColliderCount(), 1);
    }
}

// A collider belongs to a body on its own object or on a parent, and the link is updated as soon
// as the body is added or removed, with no step in between.
TEST_F(PhysicsTest, ColliderJoinsABodyAddedLaterAndLeavesItWhenRemoved) {
    SceneObject* root = w.Create("root");
    SceneObject* child = w.Create("child", root);
    child->GetTransform()->SetLocalPosition({1, 0, 0});
    auto* col = child->AddComponent<CircleCollider2D>();
    EXPECT_EQ(col->AttachedRigidbody(), nullptr);
    auto* rb = root->AddComponent<Rigidbody2D>();
    EXPECT_EQ(col->AttachedRigidbody(), rb);
    // The child's collider is the body's sole shape, so the centre of mass is at the child, 1 unit
    // to the right of the root.
    EXPECT_NEAR(rb->WorldCenterOfMass().x, 1, 1e-3f);
    w.Steps(10);
    EXPECT_LT(Pos(root).y, -0.01f); // falls, taking the child along
    EXPECT_NEAR(Pos(child).x, 1, 1e-3f);
    w->DestroyImmediate(rb);
    EXPECT_EQ(col->AttachedRigidbody(), nullptr);
    // Without its body the collider is not lost: queries still find it where the child is.
    EXPECT_TRUE(Physics2D::OverlapPoint(Pos(child)));
}

// The move is reached in exactly one step and the velocity is 0 afterwards, so the second step
// must not carry the body on to x = 2.
TEST_F(PhysicsTest, MovePositionIsAOneStepVelocity) {
    SceneObject* pusher = Box("pusher", {0, 0}, {1, 1}, 0, true);
    auto* rb = pusher->GetComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->MovePosition({1, 0});
    rb->MoveRotation(90);
    w.Step(Time::FixedDeltaTime());
    EXPECT_NEAR(Pos(pusher).x, 1, 1e-3f);
    EXPECT_NEAR(rb->Rotation(), 90, 0.01f);
    EXPECT_NEAR(rb->Velocity().x, 0, 1e-4f);
    w.Step(Time::FixedDeltaTime());
    EXPECT_NEAR(Pos(pusher).x, 1, 1e-3f);
}

// Signed area by the shoelace sum: positive for counter-clockwise corners, negative for clockwise
// ones. The unit square sums to 2 and gives 1. The index j trails i by one and starts at the last
// corner, which closes the loop.
float Area(const std::vector<Vector2>& p) {
    float a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5f;
}

// Checks properties instead of exact pieces, so the way of splitting may change: 3 to 8 corners,
// counter-clockwise and convex, and areas that add up to the filled area.
TEST(ConvexDecomposition, PiecesAreConvexSmallAndCoverTheFilledArea) {
    std::vector<Vector2> circle;
    for (int i = 0; i < 20; ++i) circle.push_back({std::cos(i * 0.314159f), std::sin(i * 0.314159f)});
    struct Case {
        const char* name;
        std::vector<std::vector<Vector2>> loops;
        // The U fills 36 less its 2 by 3 notch and its unit hole, 29. Its hole runs the same way
        // round as the outline, so holes have to be recognised without relying on direction. The L
        // runs clockwise, yet its pieces must still have positive area, 3 in total.
        float area;
    } cases[] = {
        {"square", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 1},
        {"clockwise L", {{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}}, 3},
        {"U with a hole",
         {{{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 3}, {2, 3}, {2, 6}, {0, 6}}, {{2.5f, 0.5f}, {3.5f, 0.5f}, {3.5f, 1.5f}, {2.5f, 1.5f}}},
         36 - 6 - 1},
        {"twenty corners", {circle}, Area(circle)},
        {"collinear and repeated corners", {{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}}, 4},
    };
    for (auto& c : cases) {
        const auto pieces = DecomposeConvex(c.loops, 8);
        float total = 0;
        for (auto& p : pieces) {
            ASSERT_GE(p.size(), 3u) << c.name;
            ASSERT_LE(p.size(), 8u) << c.name;
            for (std::size_t i = 0; i < p.size(); ++i) {
                const Vector2 a = p[i], b = p[(i + 1) % p.size()], d = p[(i + 2) % p.size()];
                // The cross product of three corners in a row is positive for a left turn and 0 on
                // a straight line; the small negative limit allows for rounding.
                EXPECT_GE((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), -1e-5f) << c.name;
            }
            total += Area(p);
        }
        EXPECT_NEAR(total, c.area, 1e-3f) << c.name;
    }
    EXPECT_EQ(DecomposeConvex({{{0, 0}, {1, 1}}}).size(), 0u); // no area
}

} // namespace

// A body-less collider whose shape changes in the same frame as its object moves lands where the object is.
TEST(Physics2DStatic, ReshapedAfterAMoveSitsAtTheNewPlace) {
    // The move and the new radius are both pending when the next step runs. The circle must cover
    // x from 2 to 4, so 3.5 is inside; if the offset of 3 were applied twice, its centre would be
    // at 6 and the second query would find it.
    TestWorld w;
    auto* o = w.Create("post");
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    w.Step();
    o->GetTransform()->SetPosition({3, 0, 0});
    circle->SetRadius(1);
    w.Step();
    w.Step();
    std::vector<Collider2D*> found;
    EXPECT_EQ(Physics2D::OverlapPointAll({3.5f, 0}, found), 1);
    found.clear();
    EXPECT_EQ(Physics2D::OverlapPointAll({6, 0}, found), 0) << "not at twice the offset";
}

// The outline's upper edge lies at y = 0, so the unit box comes to rest with its centre at 0.5.
// The point (0, -1) is in the middle of the rectangle and still counts as outside, because only
// the edges are solid.
TEST_F(PhysicsTest, AnOutlineOnlyPolygonIsSolidFromOutsideWithNoInside) {
    auto* ground = w.Create("ground");
    auto* outline = ground->AddComponent<PolygonCollider2D>();
    outline->SetOutlineOnly(true);
    // Clockwise on purpose: the side facing out is solid whatever way the path runs.
    outline->SetPoints({{-4, 0}, {4, 0}, {4, -2}, {-4, -2}});
    SceneObject* box = Box("box", {0, 2}, {1, 1}, 0, true);
    auto* seen = box->AddComponent<Recorder>();
    w.Steps(120);
    EXPECT_NEAR(Pos(box).y, 0.5f, 0.05f);
    EXPECT_EQ(seen->enter, 1);
    EXPECT_FALSE(outline->OverlapPoint({0, -1}));
}
