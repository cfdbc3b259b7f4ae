/*
 * Stores geometry as parallel lists and guards them on the way in: each setter replaces a whole
 * list, and refused input is logged and leaves the old list as it was. Vertices have to be set
 * first, because normals, colours, uvs and triangles are checked against the current vertex count.
 * Normals and bounds are not kept up to date by the setters; the Recalculate methods derive them
 * from the vertices and triangles on request.
 */
#include "engine/render/Mesh.h"
#include "engine/reflect/Reflect.h"

#include "engine/animation/AssetLoading.h"
#include "engine/core/Debug.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {

// The lists are copied by value, so the clone can be edited freely. Bounds are copied too, not
// recomputed, which keeps a box given through SetBounds.
std::shared_ptr<Mesh> Mesh::Clone(std::string name) const {
    auto copy = std::make_shared<Mesh>();
    copy->SetName(std::move(name));
    copy->vertices_ = vertices_;
    copy->normals_ = normals_;
    copy->colors_ = colors_;
    for (int c = 0; c < kUvChannels; ++c) copy->uvs_[c] = uvs_[c];
    copy->triangles_ = triangles_;
    copy->bounds_ = bounds_;
    return copy;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    for (auto& uv : uvs_) uv.clear();
    triangles_.clear();
    bounds_ = {};
}

// A length of 0 passes, which is how a caller removes a list: SetNormals with an empty span clears
// the normals.
bool Mesh::CheckLength(std::size_t n, const char* what) const {
    if (n == 0 || n == vertices_.size()) return true;
    Debug::LogError(std::string("Mesh: ") + what + " count " + std::to_string(n) + " does not match the " +
                        std::to_string(vertices_.size()) + " vertices",
                    this);
    return false;
}

// With a new count the old indices could point past the end and the per-vertex lists would have
// the wrong length, so all are dropped. With the same count they stay, so moving vertices keeps
// the triangles, but normals and bounds then describe the old positions until recalculated.
void Mesh::SetVertices(std::span<const Vector3> vertices) {
    if (vertices.size() != vertices_.size()) {
        triangles_.clear();
        normals_.clear();
        colors_.clear();
        for (auto& uv : uvs_) uv.clear();
    }
    vertices_.assign(vertices.begin(), vertices.end());
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
    if (CheckLength(normals.size(), "normal")) normals_.assign(normals.begin(), normals.end());
}

void Mesh::SetColors(std::span<const Color> colors) {
    if (CheckLength(colors.size(), "colour")) colors_.assign(colors.begin(), colors.end());
}

const std::vector<Vector2>& Mesh::Uv(int channel) const {
    // Static, so the reference returned for a bad channel stays valid after the call.
    static const std::vector<Vector2> none;
    return channel >= 0 && channel < kUvChannels ? uvs_[channel] : none;
}

void Mesh::SetUvs(int channel, std::span<const Vector2> uvs) {
    if (channel < 0 || channel >= kUvChannels) {
        Debug::LogError("Mesh: uv channel " + std::to_string(channel) + " does not exist", this);
        return;
    }
    if (CheckLength(uvs.size(), "uv")) uvs_[channel].assign(uvs.begin(), uvs.end());
}

void Mesh::SetTriangles(std::span<const int> triangles) {
    if (triangles.size() % 3 != 0) {
        Debug::LogError("Mesh: the index count is not a multiple of 3", this);
        return;
    }
    // Every index is checked before anything is stored, so one bad index keeps the previous
    // triangles whole. With 4 vertices, 0 to 3 pass and 4 is refused.
    for (int i : triangles)
        if (i < 0 || i >= VertexCount()) {
            Debug::LogError("Mesh: a triangle names vertex " + std::to_string(i) + " of " +
                                std::to_string(VertexCount()),
                            this);
            return;
        }
    triangles_.assign(triangles.begin(), triangles.end());
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex, not from zero, which would pull the origin into the box: x values
    // 2 and 5 must give 2 to 5, not 0 to 5.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    // The sums must start at zero, or the old normals would be mixed in. A vertex shared by
    // several triangles collects a share from each, which smooths the shading across them.
    normals_.assign(vertices_.size(), Vector3{});
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        // The index order decides the side the normal points to: (0,0,0), (1,0,0), (0,1,0) gives
        // (0,0,1), and swapping the last two gives (0,0,-1).
        const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // The cross product's length is twice the area, which weights larger faces more.
        const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vector3& n : normals_) n = n.Normalized();
}

} // namespace engine

ZS_REFLECT(engine::Mesh) {
    using engine::Mesh;
    type.Base<engine::Asset>()
        .Property("VertexCount", &Mesh::VertexCount)
        .Property("Bounds", &Mesh::GetBounds, &Mesh::SetBounds)
        .Method("Clear", &Mesh::Clear)
        .Method("RecalculateBounds", &Mesh::RecalculateBounds)
        .Method("RecalculateNormals", &Mesh::RecalculateNormals);
    engine::ResourceJsonCodec<Mesh>(type, [](const Mesh& m) { return m.Name(); }, &engine::PrimitiveMesh);
}
