/*
 * Builds three unit meshes in code and hands them out by name. Each shape function fills a
 * Builder: Face or the sphere's loops append matching vertex, normal and uv entries, Wind adds
 * triangles, and Make passes the lists to a Mesh. Vertices must be appended before Wind runs,
 * because it reads their positions.
 */
#include "engine/render/PrimitiveMeshes.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Builder {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<int> triangles;

    // A face with outward normal n, `up` along its v axis, corners at ±half; clockwise seen from outside.
    void Face(Vector3 n, Vector3 up, float shade) {
        // With n = (0, 0, -1) and up = (0, 1, 0) this is (1, 0, 0). Parallel vectors would give
        // zero and collapse the face.
        const Vector3 right = Vector3::Cross(up, -n); // for a viewer outside, looking along -n
        const Vector3 c = n * 0.5f, u = right * 0.5f, v = up * 0.5f;
        const int base = static_cast<int>(vertices.size());
        const Vector3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            vertices.push_back(corners[k]);
            normals.push_back(n);
            uvs.push_back(uv[k]);
            colors.push_back(Color(shade, shade, shade, 1));
        }
        Wind(base, base + 1, base + 2, n);
        Wind(base, base + 2, base + 3, n);
    }
    // Adds the triangle so that it is clockwise seen from the side `outward` points to.
    void Wind(int a, int b, int c, Vector3 outward) {
        // For that same face, corners 0, 1, 2 give (0, 0, 1), which opposes the normal, so they
        // are stored as 0, 2, 1.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (Vector3::Dot(n, outward) >= 0) triangles.insert(triangles.end(), {a, b, c});
        else triangles.insert(triangles.end(), {a, c, b});
    }
    std::shared_ptr<Mesh> Make(std::string name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(std::move(name));
        mesh->SetVertices(vertices);
        mesh->SetNormals(normals);
        mesh->SetUvs(0, uvs);
        if (!colors.empty()) mesh->SetColors(colors);
        mesh->SetTriangles(triangles);
        mesh->RecalculateBounds();
        return mesh;
    }
};

std::shared_ptr<Mesh> Cube() {
    // Faces share no vertices (24 in total), so each keeps its own normal and shade. Top and
    // bottom need Forward as up because Up is parallel to their normals.
    Builder b;
    b.Face(Vector3::Up(), Vector3::Forward(), 1);
    b.Face(Vector3::Down(), Vector3::Forward(), 0.65f);
    b.Face(Vector3::Back(), Vector3::Up(), 0.8f);
    b.Face(Vector3::Forward(), Vector3::Up(), 0.8f);
    b.Face(Vector3::Left(), Vector3::Up(), 0.65f);
    b.Face(Vector3::Right(), Vector3::Up(), 0.65f);
    return b.Make("Cube");
}

std::shared_ptr<Mesh> Quad() {
    Builder b;
    b.Face(Vector3::Back(), Vector3::Up(), 1);
    // Face left the corners at z = -0.5; shifting them all equally keeps the winding.
    for (Vector3& v : b.vertices) v.z = 0;
    b.colors.clear();
    return b.Make("Quad");
}

std::shared_ptr<Mesh> Sphere() {
    constexpr int kRings = 12, kSegments = 24;
    Builder b;
    for (int r = 0; r <= kRings; ++r) {
        const float lat = Mathf::PI * (static_cast<float>(r) / kRings - 0.5f);
        // Column 24 repeats the positions of column 0 but with u = 1, so the last segment does not
        // run the texture backwards.
        for (int s = 0; s <= kSegments; ++s) {
            const float lon = 2 * Mathf::PI * static_cast<float>(s) / kSegments;
            const Vector3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
            b.vertices.push_back(n * 0.5f);
            b.normals.push_back(n);
            b.uvs.push_back({static_cast<float>(s) / kSegments, static_cast<float>(r) / kRings});
        }
    }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // Each ring holds 25 vertices: r = 1, s = 2 gives a = 27 and c = 52, one ring higher.
            const int a = r * (kSegments + 1) + s, c = a + kSegments + 1;
            const Vector3 out = b.normals[a] + b.normals[a + 1] + b.normals[c] + b.normals[c + 1];
            // All vertices of a pole ring coincide, so the triangle with two corners there has no
            // area and is skipped.
            if (r > 0) b.Wind(a, c, a + 1, out);
            if (r < kRings - 1) b.Wind(a + 1, c, c + 1, out);
        }
    return b.Make("Sphere");
}

} // namespace

std::shared_ptr<Mesh> PrimitiveMesh(std::string_view name) {
    // The first call builds all three, whichever name it asks for.
    static const std::shared_ptr<Mesh> cube = Cube(), quad = Quad(), sphere = Sphere();
    if (name == "Cube") return cube;
    if (name == "Quad") return quad;
    if (name == "Sphere") return sphere;
    return nullptr;
}

} // namespace engine
