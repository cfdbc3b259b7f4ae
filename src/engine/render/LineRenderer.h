// LineRenderer and TrailRenderer: polylines drawn as bands, with widths and colours from start to end.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace engine {

/// The shared part of lines and trails. Width and colour run linearly from the start to the end by
/// distance along the line.
class PolylineRenderer : public Renderer {
public:
    int PositionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows with points at the origin or drops points from the end.
    void SetPositionCount(int count);
    /// An index outside 0..count-1 is an error: logged, nothing changes, reads give zero.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    const std::vector<Vector3>& Positions() const { return positions_; }
    void SetPositions(std::span<const Vector3> positions) { positions_.assign(positions.begin(), positions.end()); }

    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    /// World space: positions are world positions; else they are in the object's own space.
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool on) { useWorldSpace_ = on; }

    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    float WidthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float m) { widthMultiplier_ = m; }
    void SetWidth(float w) { startWidth_ = endWidth_ = w; }
    Color StartColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    Color EndColor() const { return endColor_; }
    void SetEndColor(Color c) { endColor_ = c; }
    /// Extra vertices that round the ends and the corners (kept for the drawing backend).
    int NumCapVertices() const { return numCapVertices_; }
    void SetNumCapVertices(int n) { numCapVertices_ = n < 0 ? 0 : n; }
    int NumCornerVertices() const { return numCornerVertices_; }
    void SetNumCornerVertices(int n) { numCornerVertices_ = n < 0 ? 0 : n; }

    /// Width (multiplier applied) and colour at t, 0 at the start and 1 at the end.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
    /// The band in the xy plane, in the positions' own space: two vertices a point (left then right
    /// of the direction of travel), the first point repeated at the end when looped, two triangles per
    /// segment. Cap and corner vertices are not baked.
    void BakeMesh(Mesh& mesh) const;

    /// The positions' box grown by the widest width (in the positions' own space).
    Bounds LocalBounds() const override;
    /// With world-space positions their box as it is; else carried through the transform.
    Bounds WorldBounds() const override;
    bool IsVisible() const override { return positions_.size() >= 2 && Renderer::IsVisible(); }

protected:
    std::vector<Vector3> positions_;

private:
    bool loop_ = false;
    bool useWorldSpace_ = true;
    float startWidth_ = 1, endWidth_ = 1, widthMultiplier_ = 1;
    Color startColor_ = Color::White(), endColor_ = Color::White();
    int numCapVertices_ = 0, numCornerVertices_ = 0;
};

/// LineRenderer: a polyline drawn as a band through positions set from code or scene data.
class LineRenderer final : public PolylineRenderer {};

/// TrailRenderer: a line that follows its object: while emitting, a point is added each frame the
/// object has moved at least minVertexDistance, and points older than `time` seconds are dropped.
class TrailRenderer final : public PolylineRenderer {
public:
    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float MinVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool on) { emitting_ = on; }

    /// Trails are always in world space.
    TrailRenderer() { SetUseWorldSpace(true); }
    /// Removes every point.
    void Clear();
    /// Adds a point (world space) stamped with the current time.
    void AddPosition(Vector3 position);
    void AddPositions(std::span<const Vector3> positions);
    /// Drops the points older than `time`, then (when emitting and the object moved far enough)
    /// adds the object's position. Called every frame by the world.
    void LateUpdate() override;

private:
    std::vector<double> stamps_;
    float time_ = 5;
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
};

} // namespace engine
