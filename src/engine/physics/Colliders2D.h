// The 2D collider shapes: box, circle, capsule, polygon (several paths) and edge chain.
#pragma once
#include "engine/physics/Collider2D.h"
#include <memory>
#include <span>
#include <vector>

namespace engine {

class SceneObject;
class Sprite;

class BoxCollider2D : public Collider2D {
public:
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    void BuildShape(ShapeData& out) const override;

private:
    Vector2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShape(ShapeData& out) const override;

private:
    float radius_ = 0.5f;
};

enum class CapsuleDirection2D { Vertical, Horizontal };

/// A box of `size` with round ends on the long axis named by `direction`.
class CapsuleCollider2D : public Collider2D {
public:
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size);
    CapsuleDirection2D Direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    void BuildShape(ShapeData& out) const override;

private:
    Vector2 size_{0.5f, 1};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

/// Closed paths filled by the even-odd rule (a path inside another is a hole). When added with no
/// paths, it takes the alpha outline of the sprite its object's sprite renderer shows, or the sprite's
/// rectangle when the outline cannot be read, or a unit square without a sprite.
class PolygonCollider2D : public Collider2D {
public:
    int PathCount() const { return static_cast<int>(paths_.size()); }
    /// Grows with empty paths or drops the last ones.
    void SetPathCount(int count);
    /// An empty path (and an error) for an index out of range.
    const std::vector<Vector2>& GetPath(int index) const;
    /// Grows the path count to reach index when needed.
    void SetPath(int index, std::vector<Vector2> points);
    /// SetPath by copying into the path's own storage, which a path of unchanged length keeps; for
    /// paths rewritten every frame. The simulation rebuilds the fixtures once in the next physics step,
    /// and not at all for points equal to the path's.
    void CopyPath(int index, std::span<const Vector2> points);
    /// Path 0.
    const std::vector<Vector2>& Points() const { return GetPath(0); }
    void SetPoints(std::vector<Vector2> points);
    int GetTotalPointCount() const;
    const std::vector<std::vector<Vector2>>& Paths() const { return paths_; }
    /// Replaces the paths with the sprite's outline (or its rectangle); a null sprite gives the unit square.
    void ShapeFromSprite(const Sprite* sprite);
    /// The paths as closed lines solid from their outside, with no inside (rims): one piece each for the
    /// simulation, so a path that changes every step is cheap to rebuild. A body pushed through the line
    /// falls in; off by default.
    bool OutlineOnly() const { return outlineOnly_; }
    void SetOutlineOnly(bool on);

    void Awake() override;

protected:
    void BuildShape(ShapeData& out) const override;

private:
    std::vector<std::vector<Vector2>> paths_;
    bool pathsSet_ = false;
    bool outlineOnly_ = false;
};

/// An open line through its points; it has an outline but no inside.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& Points() const { return points_; }
    /// Fewer than two points are refused with an error.
    void SetPoints(std::vector<Vector2> points);
    int PointCount() const { return static_cast<int>(points_.size()); }
    int EdgeCount() const { return points_.empty() ? 0 : PointCount() - 1; }

protected:
    void BuildShape(ShapeData& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

} // namespace engine
