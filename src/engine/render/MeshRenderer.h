// MeshFilter (which mesh an object shows) and MeshRenderer (draws it with a material).
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        ownsMesh_ = false;
    }
    /// This filter's own copy of its mesh, made on first call (an empty mesh when there was none).
    const std::shared_ptr<Mesh>& GetMesh();

private:
    std::shared_ptr<Mesh> mesh_;
    bool ownsMesh_ = false;
};

class MeshRenderer : public Renderer {
public:
    /// The bounds of the mesh of the object's MeshFilter.
    Bounds LocalBounds() const override;
    bool IsVisible() const override;
};

} // namespace engine
