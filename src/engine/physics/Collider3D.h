// 3D collider shapes (box, sphere, capsule): bounds and ray tests for picking, and the shapes the 3D
// simulation (PhysicsWorld3D) builds its bodies from.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

/// A shape in its object's local frame (moved by `center`); queries take world rays. Only an active and
/// enabled collider answers queries and takes part in the simulation: it belongs to the nearest enabled
/// Rigidbody on its object or above, and is a static shape of its own without one.
class Collider : public Behaviour {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    /// The owning Rigidbody while in the simulation, else null.
    Rigidbody* AttachedRigidbody() const;

    /// The world axis-aligned box around the shape.
    virtual Bounds GetBounds() const = 0;
    /// The nearest crossing within maxDistance; a ray starting inside hits at distance 0.
    virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

private:
    bool isTrigger_ = false;
    Vector3 center_;
};

class BoxCollider : public Collider {
public:
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) { size_ = Vector3::Max(size, Vector3::Zero()); }
    Bounds GetBounds() const override;
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;

private:
    Vector3 size_{1, 1, 1};
};

/// The radius grows with the largest of the object's world scale factors, so the shape stays round.
class SphereCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius < 0 ? 0 : radius; }
    Vector3 WorldCenter() const;
    float WorldRadius() const;
    Bounds GetBounds() const override;
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;

private:
    float radius_ = 0.5f;
};

/// Upright along the object's y axis: `height` is the whole length, caps included (never below 2 × radius).
/// The radius grows with the larger of the x and z scales, the height with the y scale.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius < 0 ? 0 : radius; }
    float Height() const { return height_; }
    void SetHeight(float height) { height_ = height < 0 ? 0 : height; }
    float WorldRadius() const;
    /// Between the two cap centres, world units.
    float WorldSegmentLength() const;
    Bounds GetBounds() const override;
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
};

/// Scene files may name it; the simulation builds no mesh shape, so it is left out of the world (said
/// once in the log) and answers no queries.
class MeshCollider : public Collider {
public:
    Bounds GetBounds() const override;
    std::optional<RaycastHit> Raycast(const Ray&, float) const override { return std::nullopt; }
};

class Physics3D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// The nearest hit along the ray among the current world's colliders on the mask's layers.
    static RaycastHit Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = ~0);
    /// Every collider along the ray, nearest first, into out (cleared first); returns the count.
    static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                          int layerMask = ~0);
    /// The same over one world.
    static RaycastHit Raycast(const World* world, const Ray& ray, float maxDistance, int layerMask);
    /// Whether the world has a collider that answers queries (the pointer picking skips the ray when not).
    static bool HasColliders(const World* world);
};

} // namespace engine
