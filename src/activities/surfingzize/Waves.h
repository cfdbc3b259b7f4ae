// Waves: a row of springs for the water's surface, drawn as a generated mesh with a matching collider.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
class PolygonCollider2D;
} // namespace engine

/// The springs move in every physics step; the mesh and the collider's path follow every frame, from
/// the last completed step. All arrays are made once; a frame allocates nothing of its own.
///
/// The collider is one closed path of the 258 points, copied into the path's storage in place and made
/// outline-only (a closed chain, one piece to build); the simulation rebuilds it at most once a physics
/// step, and not while the water is still. A body resting on the water keeps its touch across the
/// rebuild (contacts are paired by collider, not by fixture), so it sees no new collision each frame.
class Waves : public engine::Behaviour {
public:
    static constexpr int kSprings = 256;
    static constexpr int kVertices = kSprings + 2;

    int sortingOrder = 0;
    /// The position of the renderer's layer in the sorting-layer table.
    int sortingLayerID = 0;
    float extentX = 9;
    float extentY = 5;
    float topY = 0;
    float xOffset = 0.6f;
    float scaling = 8;
    float viscosity = 0.9f;
    float gravity = -0.0001f;
    float friction = 0.99f;
    float dampTime = 0.3f;
    float dampMaxSpeed = 10;
    int effectRadius = 7;

    float Level() const { return level_; }
    void SetLevel(float level) { level_ = level; }

    /// The spring nearest to xOffset along the surface (ties to the even one), within 0..255.
    static int SourceCentre(float xOffset);

    /// One physics step of that length: the smoothed source, then the springs.
    void Simulate(float stepSeconds);
    /// The renderer's sorting, the mesh and the collider's path from the springs as they are.
    void Rebuild();

    std::span<float> Values() { return values_; }
    std::span<float> Velocities() { return velocities_; }
    std::span<const engine::Vector3> Vertices() const { return vertices_; }
    std::span<const engine::Vector2> ColliderPoints() const { return colliderPoints_; }
    const std::vector<int>& Indices() const { return indices_; }
    float DampedLevel() const { return dampedLevel_; }
    /// False when the object lacks a part it needs; it then does nothing.
    bool Ready() const { return ready_; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    float level_ = 0;
    std::array<float, kSprings> values_{};
    std::array<float, kSprings> velocities_{};
    std::array<float, kSprings> before_{};
    std::array<engine::Vector3, kVertices> vertices_{};
    std::array<engine::Vector2, kVertices> colliderPoints_{};
    std::vector<engine::Vector2> uvs_;
    std::vector<int> indices_;
    std::vector<int> remaining_;
    float dampedLevel_ = 0;
    float dampedLevelVelocity_ = 0;
    int appliedLayer_ = -1;

    engine::Ref<engine::MeshFilter> filter_;
    engine::Ref<engine::MeshRenderer> renderer_;
    engine::Ref<engine::PolygonCollider2D> collider_;
    std::shared_ptr<engine::Mesh> mesh_;
    bool ready_ = false;
};
