// Collider2D: the base of the 2D collider shapes, with trigger flag, offset, bounds and world-space queries.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Shape2D.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class PhysicsMaterial2D;
class Rigidbody2D;
struct ContactPoint2D;

/// A collider is a shape in its object's local frame (moved by `offset`); queries take world points and
/// go through the object's Transform. Only an active and enabled collider answers queries.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);

    /// The world box around the shape (z from the object's position, no depth); zero size when empty.
    Bounds GetBounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    /// The point itself when inside (or the collider does not answer), else the nearest outline point.
    Vector2 ClosestPoint(Vector2 worldPoint) const;
    std::optional<ShapeHit> Raycast(Vector2 origin, Vector2 unitDirection, float maxDistance) const;

    /// The shape in the local frame, offset applied: what a simulation backend builds its fixtures from.
    const ShapeData& LocalShape() const;
    const ShapeData& WorldShape() const;
    /// Changes whenever the local shape does, so a backend knows when to rebuild.
    std::uint64_t ShapeVersion() const { return version_; }

    /// Shared by reference: an edit reaches every collider holding it from the next physics step.
    /// Empty: the attached body's material, else friction 0.4 and no bounce.
    const std::shared_ptr<PhysicsMaterial2D>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) { material_ = std::move(material); }

    // Answered by the simulation (engine/physics), from the contacts of the last physics step.
    /// The body this collider is part of; nullptr for a collider that stands alone (a static one).
    Rigidbody2D* AttachedRigidbody() const;
    bool IsTouching(const Collider2D* other) const;
    bool IsTouchingLayers(int layerMask = ~0) const;
    int GetContacts(std::vector<ContactPoint2D>& out) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Fills the shape in the local frame, before the offset.
    virtual void BuildShape(ShapeData& out) const = 0;
    void MarkShapeDirty();
    /// The factor a radius grows by in world space.
    float RadiusScale() const;

private:
    bool isTrigger_ = false;
    Vector2 offset_;
    std::shared_ptr<PhysicsMaterial2D> material_;
    std::uint64_t version_ = 1;
    mutable bool localDirty_ = true;
    mutable ShapeData local_, world_;
    mutable Matrix4x4 worldFor_;
    mutable std::uint64_t worldVersion_ = 0;
};

} // namespace engine
