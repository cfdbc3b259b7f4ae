// PhysicsWorld3D: the 3D simulation of one engine world over Bullet: bodies from Rigidbodies, static
// shapes from colliders without one, the step, pose sync both ways and the contact messages after it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Contacts3D.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;
class World;

/// One per engine world, in its subsystem slot: made when the first 3D collider or body is enabled there
/// and destroyed with the world. It steps once per fixed step (after that step's FixedUpdates), so never
/// while the time scale is 0, with Physics::Gravity(). Before each step it picks up code moves of
/// transforms and changes of shape (size, centre, scale); after it, dynamic bodies write their poses and
/// the contact messages go out, never inside the step.
class PhysicsWorld3D {
public:
    static PhysicsWorld3D* Find(const World* world);
    static PhysicsWorld3D& Get(World* world);
    explicit PhysicsWorld3D(World& world);
    ~PhysicsWorld3D();
    PhysicsWorld3D(const PhysicsWorld3D&) = delete;
    PhysicsWorld3D& operator=(const PhysicsWorld3D&) = delete;

    btDiscreteDynamicsWorld& Simulation() { return *world_; }
    std::uint64_t StepCount() const { return steps_; }
    /// One step of dt seconds and its messages; the world calls it at each fixed step.
    void Step(float dt);
    /// Brings the simulation up to date with transforms, shapes and gravity.
    void SyncTransforms();

    // Seams for the components.
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    /// The body's settings (mass, kinematic, gravity, drags) changed.
    void BodyChanged(Rigidbody* body);
    /// Moves the body at once (the transform is the caller's to move).
    void Teleport(Rigidbody* body, Vector3 position, Quaternion rotation);
    Rigidbody* AttachedBody(const Collider* collider) const;
    /// Colliders in the simulation (left-out shapes not counted).
    int ColliderCount() const;

    // Cost seams for the benchmark: the parts of Step around the bare simulation step.
    void SyncBefore();
    void SimulateOnly(float dt);
    void SyncAfter();
    void CollectContacts();
    void DispatchContacts();

    struct Host;

private:
    struct Pair;
    Host* HostOf(const Collider* c) const;
    Rigidbody* FindBodyFor(const Collider* c) const;
    Host& MakeHost(Rigidbody* body, Collider* staticCollider);
    void DropHost(Host* host);
    void Place(Collider* c);
    void Rebuild(Host& h);
    bool ShapeChanged(const Host& h) const;
    void ReattachUnder(const SceneObject* root);

    World* owner_;
    std::unique_ptr<struct BulletParts> parts_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Connection stepHook_;
    std::uint64_t steps_ = 0;
    Vector3 gravity_;
    std::vector<std::unique_ptr<Host>> hosts_;
    std::unordered_map<const Collider*, Host*> byCollider_;
    std::unordered_map<const Rigidbody*, Host*> byBody_;
    std::vector<Collider*> leftOut_;
    std::vector<ObjectId> toldLeftOut_; // each left-out collider is named in the log once
    std::vector<Pair> pairs_, nextPairs_;
    // Each pair's points as a sees them and as b does.
    std::vector<ContactPoint> points_, nextPoints_, pointsB_, nextPointsB_;
    int dispatchDepth_ = 0;
};

} // namespace engine
