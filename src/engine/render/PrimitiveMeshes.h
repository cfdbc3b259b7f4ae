// The engine's own meshes "Cube", "Quad" and "Sphere": named in scene files as any mesh resource is.
#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <string_view>

namespace engine {

/// One shared mesh per name, made on first use; null for any other name. All are one unit across, centred
/// on the origin, wound clockwise as seen from outside. There are no lights: the cube's vertex colours
/// shade its faces (top 1, front and back 0.8, the others 0.65), which the material's colour multiplies.
/// The quad faces -z (towards a camera in front of it).
std::shared_ptr<Mesh> PrimitiveMesh(std::string_view name);

} // namespace engine
