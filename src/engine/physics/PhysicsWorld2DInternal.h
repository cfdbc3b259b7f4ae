// Part of PhysicsWorld2D: the records and helpers its three source files share (body and fixture sync,
// contacts and messages, queries). Included by those files only.
#pragma once

#include "engine/physics/PhysicsWorld2D.h"

#include "engine/core/Guard.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/transform/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

struct PhysicsWorld2D::Entry {
    Collider2D* collider = nullptr;
    ObjectId id;
    std::uint64_t seq = 0;
    Rigidbody2D* body = nullptr; // null: the entry's own static body
    b2Body* host = nullptr;
    b2Body* ownStatic = nullptr;
    std::vector<b2Fixture*> fixtures;
    bool built = false;
    std::uint64_t shapeVersion = 0;
    Vector2 relPos;
    float relAngle = 0;
    Vector2 scale{1, 1};
    const PhysicsMaterial2D* material = nullptr;
    std::uint64_t materialVersion = 0;
    bool trigger = false;
    int layer = 0;
};

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

// A touch between two colliders in one step; a is the side with the smaller key.
struct PhysicsWorld2D::Pair {
    PairKey key;
    bool trigger = false;
    Ref<Collider2D> a, b;
    Ref<Rigidbody2D> bodyA, bodyB;
    int layerA = 0, layerB = 0;
    Vector2 relativeVelocity; // b's minus a's
    std::uint32_t first = 0, count = 0; // points, seen from a
    bool operator<(const Pair& o) const { return key < o.key || (key == o.key && trigger < o.trigger); }
};

struct PhysicsWorld2D::Message {
    enum Kind { Enter, Stay, Exit } kind;
    Pair pair;
};

class PhysicsWorld2D::Listener final : public b2ContactFilter, public b2ContactListener, public b2DestructionListener {
public:
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

    std::vector<std::pair<PairKey, Vector2>> impacts;
};

namespace physics_internal {

constexpr float kPoseEps = 1e-5f;

inline b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
inline Vector2 V(b2Vec2 v) { return {v.x, v.y}; }

inline std::uint64_t Key(ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }

inline PairKey MakeKey(ObjectId a, ObjectId b) {
    std::uint64_t ka = Key(a), kb = Key(b);
    if (ka > kb) std::swap(ka, kb);
    return {ka, kb};
}

// The 2D pose of a transform: position and the angle of its right axis, radians.
inline void PoseOf(const Transform* t, Vector2& pos, float& angle) {
    pos = Vector2(t->Position());
    const Vector3 r = t->Right();
    angle = std::atan2(r.y, r.x);
}

inline float AngleDiff(float a, float b) { return std::remainder(a - b, 2 * Mathf::PI); }

inline PhysicsWorld2D::Entry* EntryFromFixture(b2Fixture* f) {
    return reinterpret_cast<PhysicsWorld2D::Entry*>(f->GetUserData().pointer);
}

} // namespace physics_internal
} // namespace engine
