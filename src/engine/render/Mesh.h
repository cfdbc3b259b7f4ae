// Mesh: vertices with normals, colours and up to four uv channels, and triangle indices.
#pragma once

#include "engine/image/Asset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Per-vertex lists are either empty or as long as the vertex list. Setting vertices clears the
/// triangles when their count changes; triangles that name a vertex that does not exist are refused.
class Mesh : public Asset {
public:
    static constexpr int kUvChannels = 4;

    std::shared_ptr<Mesh> Clone(std::string name) const;
    void Clear();

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    void SetVertices(std::span<const Vector3> vertices);
    const std::vector<Vector3>& Normals() const { return normals_; }
    void SetNormals(std::span<const Vector3> normals);
    const std::vector<Color>& Colors() const { return colors_; }
    void SetColors(std::span<const Color> colors);
    /// channel 0..3; the others are refused.
    const std::vector<Vector2>& Uv(int channel = 0) const;
    void SetUvs(int channel, std::span<const Vector2> uvs);
    /// Three indices a triangle.
    const std::vector<int>& Triangles() const { return triangles_; }
    void SetTriangles(std::span<const int> triangles);

    /// Recomputed only when asked (SetVertices does not move it).
    Bounds GetBounds() const { return bounds_; }
    void SetBounds(Bounds b) { bounds_ = b; }
    void RecalculateBounds();
    /// Per vertex: the normalised sum of the face normals of its triangles (weighted by their area).
    void RecalculateNormals();

private:
    bool CheckLength(std::size_t n, const char* what) const;

    std::vector<Vector3> vertices_, normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uvs_[kUvChannels];
    std::vector<int> triangles_;
    Bounds bounds_;
};

} // namespace engine
