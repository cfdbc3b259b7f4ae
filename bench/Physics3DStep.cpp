// One 3D physics step: 50 boxes resting on a floor and one falling, through our components (and each part
// of the step around Bullet's own), beside the same bodies on a bare btDiscreteDynamicsWorld.
#include "engine/core/World.h"
#include "engine/physics/Collider3D.h"
#include "engine/physics/Contacts3D.h"
#include "engine/physics/PhysicsWorld3D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/transform/Transform.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Runs the same arrangement, 50 boxes at rest and one falling, through the engine's components and
// through Bullet alone, so the difference is what the components add. Scene builds and settles the
// engine's version for two benchmarks, one timing whole steps and one timing the parts of a step.
// The Bullet version takes its positions, time step and drop height from the same constants and
// from RestingAt. A change to one arrangement has to be made in the other too, or the figures stop
// being comparable.
constexpr int kResting = 50;
constexpr float kDt = 0.02f;
constexpr float kDropHeight = 40;

// Every box hears its contacts, so the messages cost what a game's would.
struct Listener : Behaviour, ICollisionHandler3D {
    // Adding up the contact counts gives each handler a little real work.
    int heard = 0;
    void OnCollisionEnter(const Collision& c) override { heard += c.ContactCount(); }
    void OnCollisionStay(const Collision& c) override { heard += c.ContactCount(); }
};

// Ten to a row, 1.5 apart: box 23 is at (-2.5, 0.5, 0). The rows end at z = 3, so the box dropped
// at z = 6 comes down clear of them.
Vector3 RestingAt(int i) { return {(i % 10) * 1.5f - 7, 0.5f, (i / 10) * 1.5f - 3}; }

// The constructor leaves a settled scene ready to step. Both raw pointers refer to things that
// belong to the world, so they are good only as long as the Scene is.
struct Scene {
    std::unique_ptr<World> world = std::make_unique<World>(std::make_unique<ManualClock>());
    Rigidbody* falling = nullptr;
    PhysicsWorld3D* physics = nullptr;
    Scene() {
        SceneObject* floor = world->CreateObject("floor");
        // The floor is 1 thick, so a centre at -0.5 puts its top at y = 0.
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        // Runs to kResting inclusive: 51 boxes, the last of which is the falling one.
        for (int i = 0; i <= kResting; ++i) {
            SceneObject* o = world->CreateObject("box");
            o->GetTransform()->SetPosition(i < kResting ? RestingAt(i) : Vector3{0, kDropHeight, 6});
            o->AddComponent<BoxCollider>();
            auto* rb = o->AddComponent<Rigidbody>();
            o->AddComponent<Listener>();
            if (i == kResting) falling = rb;
        }
        physics = PhysicsWorld3D::Find(world.get());
        for (int s = 0; s < 150; ++s) physics->Step(kDt); // settle
    }
    // The falling box goes back up before it lands, so every measured step has one body in flight.
    void Refill() {
        if (falling->Position().y > 5) return;
        falling->SetPosition({0, kDropHeight, 6});
        // Without this the box would keep its speed from the last fall and come down sooner each
        // time.
        falling->SetVelocity({0, 0, 0});
    }
};

void Physics3DStep(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        // The check is inside the timed loop; when the box is still high it costs one position
        // read.
        scene.Refill();
        scene.physics->Step(kDt);
    }
}

// The same step in its parts; each counter is microseconds a step.
void Physics3DStepParts(benchmark::State& state) {
    Scene scene;
    using Clock = std::chrono::steady_clock;
    double syncBefore = 0, simulate = 0, syncAfter = 0, collect = 0, dispatch = 0;
    // Runs one part and adds its microseconds to the given total. The two clock reads are a small
    // part of what is measured, which matters most for the shortest parts.
    auto time = [](double& total, auto&& f) {
        const auto t0 = Clock::now();
        f();
        total += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    };
    PhysicsWorld3D& p = *scene.physics;
    for (auto _ : state) {
        // Outside the five timers, so it counts in the benchmark's own time but in none of the
        // counters.
        scene.Refill();
        // The five calls make up one step and must keep this order: contacts come out of the
        // simulation and have to be collected before they are dispatched.
        time(syncBefore, [&] { p.SyncBefore(); });
        time(simulate, [&] { p.SimulateOnly(kDt); });
        time(syncAfter, [&] { p.SyncAfter(); });
        time(collect, [&] { p.CollectContacts(); });
        time(dispatch, [&] { p.DispatchContacts(); });
    }
    // The totals are local and start at zero on every run, so they match this run's iteration
    // count.
    const double n = static_cast<double>(state.iterations());
    state.counters["sync_before_us"] = syncBefore / n;
    state.counters["bullet_step_us"] = simulate / n;
    state.counters["sync_after_us"] = syncAfter / n;
    state.counters["contacts_collect_us"] = collect / n;
    state.counters["contacts_dispatch_us"] = dispatch / n;
}

void BareBulletStep(benchmark::State& state) {
    // The world keeps pointers to these four objects. Locals are destroyed in reverse order, so
    // declaring them first lets them outlive it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet takes half extents, so this floor is 40 by 1 by 40, like the one in Scene, and the
    // boxes are 1 on each side.
    btBoxShape floorShape(btVector3(20, 0.5f, 20)), boxShape(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](btCollisionShape* shape, float mass, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        // Bullet treats a body of mass 0 as static, so the floor keeps its zero inertia.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // There is no motion state, so the start position goes in through the info and later
        // positions are read from the body itself.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        // The vector owns the bodies through pointers, so its growth does not move them and the
        // addresses given to the world stay good.
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    };
    add(&floorShape, 0, btVector3(0, -0.5f, 0));
    for (int i = 0; i < kResting; ++i) {
        const Vector3 at = RestingAt(i);
        add(&boxShape, 1, btVector3(at.x, at.y, at.z));
    }
    btRigidBody* falling = add(&boxShape, 1, btVector3(0, kDropHeight, 6));
    // With 0 as the maximum number of substeps, Bullet takes a single step of exactly kDt instead
    // of dividing time into its fixed substeps. 150 steps are 3 s, and the fall from 40 takes
    // about 2.8 s, so the first check in the loop already sends the box back up.
    for (int s = 0; s < 150; ++s) world.stepSimulation(kDt, 0);
    for (auto _ : state) {
        // Near y = 5 the box falls at about 26 units a second, or half a unit a step, so it is
        // caught before it reaches the floor.
        if (falling->getWorldTransform().getOrigin().y() <= 5) {
            falling->getWorldTransform().setOrigin(btVector3(0, kDropHeight, 6));
            falling->setLinearVelocity(btVector3(0, 0, 0));
        }
        world.stepSimulation(kDt, 0);
    }
    // The bodies were declared after the world and are destroyed before it, so they are taken out
    // first; otherwise the world would be left with pointers to freed bodies.
    for (auto& b : bodies) world.removeRigidBody(b.get());
}

} // namespace

BENCHMARK(Physics3DStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(Physics3DStepParts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBulletStep)->Unit(benchmark::kMicrosecond);
