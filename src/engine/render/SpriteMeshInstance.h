// SpriteMeshInstance: shows a mesh asset, tinted with one colour, drawn as the mesh renderer draws.
#pragma once

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

/// A sprite mesh without bones: the mesh (a "meshes" resource, named in scene files) in the object's
/// space, its vertex colours times `color` times the material's colour, textured with the material's
/// main texture. A change of mesh or colour shows in the next drawn frame.
class SpriteMeshInstance : public Renderer {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    Bounds LocalBounds() const override { return mesh_ ? mesh_->GetBounds() : Bounds(); }
    bool IsVisible() const override { return mesh_ && Renderer::IsVisible(); }

private:
    std::shared_ptr<Mesh> mesh_;
    Color color_ = Color::White();
};

} // namespace engine
