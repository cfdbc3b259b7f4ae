// PhysicsWorld2D: the simulation of one engine world: bodies, fixtures from colliders, joints, the step
// and the contact and trigger messages sent after it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct b2Vec2;
class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;
class World;

/// One per engine world, held in its subsystem slot: made when the first collider, body or joint is
/// enabled there and destroyed with the world, after its scenes. Every loaded scene of the world shares
/// it, so objects kept across scene changes still touch the new scene's. It steps once per fixed step (after the FixedUpdates of that step), so it never
/// steps while the time scale is 0. Code moves of transforms are picked up before each step and before
/// each query; contact and trigger messages go out after the step, never inside it.
class PhysicsWorld2D {
public:
    /// The world's simulation, or nullptr while nothing in it has used physics.
    static PhysicsWorld2D* Find(const World* world);
    /// The world's simulation, made on first use.
    static PhysicsWorld2D& Get(World* world);
    /// Made by the world's subsystem slot (through Get).
    explicit PhysicsWorld2D(World& world);
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    b2World& Simulation() { return *world_; }
    /// Steps taken so far.
    std::uint64_t StepCount() const { return steps_; }
    /// One step of dt seconds and its messages; the world calls it at each fixed step.
    void Step(float dt);
    /// Brings bodies and fixtures up to date with transforms, shapes, materials and layers.
    void SyncTransforms();

    // Seams for the components.
    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider);
    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void AddJoint(Joint2D* joint);
    void RemoveJoint(Joint2D* joint);
    b2Body* GroundBody();

    Rigidbody2D* AttachedBody(const Collider2D* collider) const;
    int ColliderCount() const { return static_cast<int>(entries_.size()); }

    // Contacts of the last step.
    bool IsTouching(const Collider2D* a, const Collider2D* b) const;
    bool IsTouchingLayers(const Collider2D* c, int layerMask) const;
    bool IsTouchingLayers(const Rigidbody2D* body, int layerMask) const;
    int GetContacts(const Collider2D* c, std::vector<ContactPoint2D>& out) const;
    int GetContacts(const Rigidbody2D* body, std::vector<ContactPoint2D>& out) const;
    int GetContacts(const Collider2D* c, std::vector<Collider2D*>& out) const;

    // Queries; a mask selects layers; triggers take part when Physics2D::QueriesHitTriggers().
    /// The top collider containing the point, as OverlapPointAll orders them; no allocation once warm.
    Collider2D* OverlapPoint(Vector2 point, int layerMask);
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask);
    int RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask, std::vector<RaycastHit2D>& out);
    /// Top first: nearer in z (smaller), then the latest enabled.
    int OverlapPointAll(Vector2 point, int layerMask, std::vector<Collider2D*>& out);
    int OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out);
    /// angle in degrees.
    int OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask, std::vector<Collider2D*>& out);
    /// The enabled colliders whose own shapes (not the fixtures) contain the point, top first, into out;
    /// the pointer messages use it, so colliders the simulation leaves out still take clicks.
    void CollidersUnder(Vector2 point, std::vector<Collider2D*>& out) const;

    struct Entry;

private:
    struct Pair;
    struct Message;
    class Listener;
    Entry* EntryOf(const Collider2D* c) const;
    Rigidbody2D* FindBodyFor(const Collider2D* c) const;
    void Attach(Entry& e);
    void ClearFixtures(Entry& e);
    void BuildFixtures(Entry& e);
    void SyncEntry(Entry& e);
    void ReattachUnder(const SceneObject* root);
    void SyncJoints();
    void WriteBack();
    void CollectPairs();
    Pair& AddPair(const Entry* a, const Entry* b, bool trigger);
    void CollectTouches();
    void CollectTriggerOverlaps();
    void ApplyImpacts();
    void MergePairs();
    void Diff();
    void Dispatch();
    void EndContactsOf(ObjectId id);
    template <class Shape>
    int OverlapShape(const Shape& shape, const void* aabb, int layerMask, std::vector<Collider2D*>& out);
    void SortTopFirst(std::vector<Collider2D*>& out) const;

    World* owner_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    Connection stepHook_;
    b2Body* ground_ = nullptr;
    std::uint64_t steps_ = 0;
    std::uint64_t seq_ = 0;
    std::uint64_t matrixVersion_ = 0;
    std::vector<std::unique_ptr<Entry>> entries_; // the world's enabled colliders, in enabling order
    std::unordered_map<const Collider2D*, Entry*> byCollider_;
    std::vector<Rigidbody2D*> bodies_;
    bool bodiesSorted_ = true;
    std::vector<Joint2D*> joints_;
    std::vector<Pair> pairs_, nextPairs_;
    std::vector<ContactPoint2D> points_, nextPoints_;
    std::vector<Message> messages_;
    std::vector<ContactPoint2D> messagePoints_;
    std::vector<Collider2D*> queryScratch_;
    std::vector<b2Vec2> rim_; // a rim's corners while its chain is built
    int dispatchDepth_ = 0;
};

} // namespace engine
