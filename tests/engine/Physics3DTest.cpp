/*
 * Drops, pushes, disables and destroys 3D bodies in a small test world and checks where they end
 * up and which contact messages they cause. The fixture builds objects with a collider and a body,
 * steps the world in frames of 0.02 s, and the tests then read positions, velocities, the
 * simulation's own counters and the log. A recording component gathers the contact and trigger
 * messages. Gravity and the time scale are set through static calls rather than on the fixture's
 * world, so the test that changes them also puts them back.
 */
#include "support/TestWorld.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider3D.h"
#include "engine/physics/Contacts3D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld3D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/transform/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr double kStep = 0.02; // one frame, one fixed step

// Contact points are copied so that a test can read them after the callback has returned. The hook
// onEnter runs last, when the message is already recorded, because a test uses it to destroy the
// object that owns this component.
struct Recorder : Behaviour, ICollisionHandler3D, ITriggerHandler3D {
    int enter = 0, stay = 0, exit = 0, triggerEnter = 0, triggerExit = 0;
    std::vector<ContactPoint> points;
    Vector3 relativeVelocity;
    std::vector<std::string> othersNamed; // every message's other side, by object name
    std::function<void()> onEnter;
    void Note(const Collision& c) { othersNamed.push_back(c.Object() ? c.Object()->Name() : "?"); }
    void OnCollisionEnter(const Collision& c) override {
        ++enter;
        Note(c);
        points.assign(c.contacts.begin(), c.contacts.end());
        relativeVelocity = c.relativeVelocity;
        if (onEnter) onEnter();
    }
    void OnCollisionStay(const Collision& c) override {
        ++stay;
        Note(c);
    }
    void OnCollisionExit(const Collision& c) override {
        ++exit;
        Note(c);
    }
    void OnTriggerEnter(Collider* other) override {
        ++triggerEnter;
        othersNamed.push_back(other->Owner()->Name());
    }
    void OnTriggerExit(Collider* other) override {
        ++triggerExit;
        othersNamed.push_back(other->Owner()->Name());
    }
};

// Gravity for its lifetime, as a game component would hold it.
struct GravityHolder : Behaviour {
    Vector3 saved;
    // The old gravity is read when the component starts, just before it is replaced, so OnDestroy
    // restores the value that was in force at that moment.
    void Start() override {
        saved = Physics::Gravity();
        Physics::SetGravity({0, -2, 0}, this);
    }
    void OnDestroy() override { Physics::SetGravity(saved, this); }
};

class Physics3DTest : public ::testing::Test {
protected:
    // A static floor whose top is at y = 0.
    SceneObject* Floor() {
        SceneObject* o = w.Create("Floor");
        o->GetTransform()->SetPosition({0, -0.5f, 0});
        o->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        return o;
    }
    // The collider is added before the body, so the body finds its shape in place. The collider
    // keeps its default size unless the caller changes it.
    template <class Shape = BoxCollider>
    Rigidbody* Body(const char* name, Vector3 at) {
        SceneObject* o = w.Create(name);
        o->GetTransform()->SetPosition(at);
        o->AddComponent<Shape>();
        return o->AddComponent<Rigidbody>();
    }
    // Adding 0.5 rounds to the nearest whole step. Without it a quotient such as 2.5 / 0.02 that
    // came out just under 125 would be cut to 124.
    void Seconds(double s) { w.Steps(static_cast<int>(s / kStep + 0.5), kStep); }
    // Dereferences the result without a null check, so call it after physics components have been
    // added to the world.
    PhysicsWorld3D& Sim() { return *PhysicsWorld3D::Find(&w.world()); }

    TestWorld w;
};

// The cases share one floor and stand 3 units apart, at x = -5, -2, 1 and 4, inside its reach of
// 10 to either side. The rest height is half the shape's height: the scaled box is 0.5 high and
// rests at 0.25.
TEST_F(Physics3DTest, ShapesDroppedOnAFloorRestAtTheirHeightWithOneEnterThenStayAndExitWhenLifted) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*)> shape;
        float restY;
    };
    const Case cases[] = {
        {"box", [](SceneObject* o) { o->AddComponent<BoxCollider>(); }, 0.5f},
        {"sphere", [](SceneObject* o) { o->AddComponent<SphereCollider>()->SetRadius(0.5f); }, 0.5f},
        {"capsule", [](SceneObject* o) { o->AddComponent<CapsuleCollider>(); }, 1.0f},
        {"scaled box", [](SceneObject* o) {
             o->GetTransform()->SetLocalScale({2, 0.5f, 2});
             o->AddComponent<BoxCollider>();
         }, 0.25f},
    };
    Floor();
    float x = -8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = w.Create(c.name);
        o->GetTransform()->SetPosition({x += 3, 3, 0});
        c.shape(o);
        auto* rb = o->AddComponent<Rigidbody>();
        auto* rec = o->AddComponent<Recorder>();
        Seconds(2.5);
        EXPECT_NEAR(o->GetTransform()->Position().y, c.restY, 0.001f);
        EXPECT_NEAR(rb->Position().y, c.restY, 0.001f);
        EXPECT_EQ(rec->enter, 1);
        ASSERT_FALSE(rec->points.empty());
        for (const ContactPoint& p : rec->points) {
            EXPECT_NEAR(p.point.y, 0, 1e-3f); // on the floor's top
            EXPECT_NEAR(p.normal.y, 1, 1e-3f); // from the floor towards the body
            EXPECT_EQ(p.thisCollider->Owner(), o);
        }
        EXPECT_GT(rec->relativeVelocity.y, 5); // as the falling body sees it, the floor came up at it
        // The run is 125 steps including the fall, so a resting body must get a stay message in a
        // large part of them.
        EXPECT_GT(rec->stay, 50);
        EXPECT_EQ(rec->exit, 0);
        // Lifting the body by SetPosition must end the contact in the very next step, with an exit
        // and no second enter.
        rb->SetPosition({x, 4, 0});
        w.Step(kStep);
        EXPECT_EQ(rec->exit, 1);
        EXPECT_GT(rb->Position().y, 3.5f);
        o->GetComponent<Rigidbody>()->SetIsKinematic(true); // keep it out of the next case's way
    }
}

// Force and Acceleration are spread over the 0.02 s step, Impulse and VelocityChange act whole;
// Force and Impulse are divided by the mass. So 10 on 2 kg gives 0.1, 5, 0.2 and 10. Gravity and
// drag are off to leave the push as the sole cause, and the extra step afterwards shows that a
// force is used up once.
TEST_F(Physics3DTest, ForceModesActOverOneStepAndContinuousForcesOnlyOnce) {
    struct Case {
        ForceMode mode;
        float dvx; // for (10, 0, 0) on 2 kg over 0.02 s
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = Body("Ball", {0, 100, 0});
        rb->SetMass(2);
        rb->SetUseGravity(false);
        rb->SetDrag(0);
        w.Step(kStep);
        rb->AddForce({10, 0, 0}, c.mode);
        w.Step(kStep);
        EXPECT_NEAR(rb->Velocity().x, c.dvx, 1e-4f);
        w.Step(kStep);
        EXPECT_NEAR(rb->Velocity().x, c.dvx, 1e-4f);
        w->Destroy(rb->Owner());
        w.Step(kStep);
    }

    Rigidbody* still = Body("Still", {0, 5, 0});
    still->SetIsKinematic(true);
    still->AddForce({10, 10, 10}, ForceMode::Force);
    still->AddForce({10, 10, 10}, ForceMode::Impulse);
    Seconds(0.5);
    EXPECT_NEAR(still->Position().y, 5, 1e-5f);
    EXPECT_NEAR(still->Velocity().Magnitude(), 0, 1e-6f);
}

TEST_F(Physics3DTest, ADisabledColliderLetsABodyPassAndCollidesAgainWhenEnabled) {
    auto* floor = Floor()->GetComponent<BoxCollider>();
    floor->SetEnabled(false);
    Rigidbody* rb = Body("Cube", {0, 2, 0});
    Seconds(1);
    EXPECT_LT(rb->Position().y, -1);

    floor->SetEnabled(true);
    rb->SetPosition({0, 2, 0});
    // The body has gathered speed during its fall; without this reset it would hit the floor with
    // that speed added.
    rb->SetVelocity({0, 0, 0});
    Seconds(2.5);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.001f);
}

TEST_F(Physics3DTest, GravitySetByAComponentIsRestoredWhenItGoesAndNothingStepsAtTimeScaleZero) {
    Rigidbody* rb = Body("Cube", {0, 50, 0});
    SceneObject* holder = w.Create("Game");
    holder->AddComponent<GravityHolder>();
    w.Step(kStep); // Start sets it; the step uses it
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -2, 0));
    const float v0 = rb->Velocity().y;
    // The change between two steps is measured, not the velocity itself, so the speed gained in
    // the first step does not matter: -2 times 0.02 s is -0.04.
    w.Step(kStep);
    EXPECT_NEAR(rb->Velocity().y - v0, -2 * 0.02f, 1e-4f);

    Time::SetTimeScale(0);
    const auto steps = Sim().StepCount();
    const Vector3 at = rb->Position();
    w.Steps(10, kStep);
    EXPECT_EQ(Sim().StepCount(), steps);
    EXPECT_EQ(rb->Position(), at);
    Time::SetTimeScale(1);

    w->Destroy(holder);
    w.Step(kStep);
    EXPECT_EQ(Physics::Gravity(), Physics::kDefaultGravity);
}

TEST_F(Physics3DTest, ABodyDestroyedInItsEnterCallbackIsNamedByNoLaterMessage) {
    auto* floorRec = Floor()->AddComponent<Recorder>();
    Rigidbody* rb = Body("Doomed", {0, 1, 0});
    auto* rec = rb->Owner()->AddComponent<Recorder>();
    World* world = &w.world();
    SceneObject* doomed = rb->Owner();
    int enters = 0;
    std::size_t heardBefore = 0;
    // The length of the floor's list is noted before the destruction, since the floor may have
    // heard of the body earlier in the same contact. Entries from that index on must not name it.
    rec->onEnter = [world, doomed, floorRec, &enters, &heardBefore] {
        ++enters;
        heardBefore = floorRec->othersNamed.size();
        world->Destroy(doomed);
    };
    Seconds(1.5);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(w.world().FindObject("Doomed"), nullptr);
    for (std::size_t i = heardBefore; i < floorRec->othersNamed.size(); ++i) EXPECT_NE(floorRec->othersNamed[i], "Doomed");
    EXPECT_EQ(Sim().ColliderCount(), 1);
}

// Refused values must leave the body as it was: mass stays 1, no force is pending and the position
// is still finite after a step. The two bad masses, 0 and -1, share one message text and so count
// as 2.
TEST_F(Physics3DTest, BadInputIsRefusedAndKinematicMovesFollowTheTransform) {
    Rigidbody* rb = Body("Cube", {0, 10, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    rb->AddForce({nan, 0, 0});
    rb->SetVelocity({0, inf, 0});
    EXPECT_FALSE(Physics::SetGravity({0, nan, 0}));
    rb->SetMass(0);
    rb->SetMass(-1);
    EXPECT_EQ(w.CountLog(LogType::Error, "Rigidbody of Cube: a force that is not finite was refused"), 1);
    EXPECT_EQ(w.CountLog(LogType::Error, "Rigidbody of Cube: a velocity that is not finite"), 1);
    EXPECT_EQ(w.CountLog(LogType::Error, "a gravity that is not finite was refused"), 1);
    EXPECT_EQ(w.CountLog(LogType::Error, "must be above 0"), 2);
    EXPECT_EQ(rb->Mass(), 1);
    EXPECT_EQ(rb->PendingForce(), Vector3::Zero());
    w.Step(kStep);
    EXPECT_TRUE(Physics::IsFinite(rb->Position()));

    rb->SetIsKinematic(true);
    rb->Owner()->GetTransform()->SetPosition({3, 1, 0});
    w.Step(kStep);
    EXPECT_EQ(rb->Position(), Vector3(3, 1, 0));

    SceneObject* odd = w.Create("Odd");
    auto* mesh = odd->AddComponent<MeshCollider>();
    // Switching the collider off and on again must not repeat the warning. It also stays out of
    // the simulation, where the cube's collider remains the single one.
    mesh->SetEnabled(false);
    mesh->SetEnabled(true);
    w.Step(kStep);
    EXPECT_EQ(w.CountLog(LogType::Warning, "mesh collider is not simulated"), 1);
    EXPECT_EQ(Sim().ColliderCount(), 1);
}

// The zone covers y from -0.5 to 0.5 and has no body of its own. The cube starts at 3 and falls
// through, so the zone gets one enter and one exit, and no collision message.
TEST_F(Physics3DTest, TriggersSendEnterAndExitOnly) {
    SceneObject* zone = w.Create("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({4, 1, 4});
    box->SetIsTrigger(true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    Rigidbody* rb = Body("Cube", {0, 3, 0});
    Seconds(2);
    EXPECT_EQ(zoneRec->triggerEnter, 1);
    EXPECT_EQ(zoneRec->triggerExit, 1);
    EXPECT_EQ(zoneRec->enter + zoneRec->stay, 0);
    EXPECT_LT(rb->Position().y, -2); // passed through
}

} // namespace
