// Flat polygons drawn in a plane of the scene: the plane's 2D and 3D points, and a mesh filling a closed
// outline (through the engine's convex decomposition).
#pragma once

#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

/// The axis the drawing plane faces: Z draws in x and y, Y in x and z, X in y and z.
enum class DrawingAxis { Z, Y, X };

struct PolygonDrawSettings {
    DrawingAxis drawingAxis = DrawingAxis::Z;
    /// Where the plane lies along its axis.
    float zPosition = 0;
    std::shared_ptr<engine::Material> frontMaterial;
};

engine::Vector3 PlaneTo3D(engine::Vector2 point, DrawingAxis axis, float z);
engine::Vector2 PlaneTo2D(engine::Vector3 point, DrawingAxis axis);

struct FlatMesh {
    std::shared_ptr<engine::Mesh> mesh;
    /// The outline was one convex piece.
    bool convex = false;
};

/// The filled closed outline as a mesh in the plane. Fails (null mesh, `why` set) for fewer than three
/// points, an outline without area, or one that crosses itself.
FlatMesh BuildFlatMesh(std::span<const engine::Vector2> outline, const PolygonDrawSettings& settings, std::string& why);
