/*
 * Links the mesh held by an object's MeshFilter to its MeshRenderer. The renderer stores no mesh;
 * it looks the filter up on each call, so a mesh swapped on the filter shows at once.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/reflect/Reflect.h"

#include "engine/core/SceneObject.h"

namespace engine {

const std::shared_ptr<Mesh>& MeshFilter::GetMesh() {
    // The copy replaces mesh_, so SharedMesh returns it from now on. SetSharedMesh resets the
    // flag, and the next call here clones again.
    if (!ownsMesh_) {
        mesh_ = mesh_ ? mesh_->Clone(mesh_->Name() + " (Instance)") : std::make_shared<Mesh>();
        ownsMesh_ = true;
    }
    return mesh_;
}

Bounds MeshRenderer::LocalBounds() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter && filter->SharedMesh() ? filter->SharedMesh()->GetBounds() : Bounds{};
}

bool MeshRenderer::IsVisible() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter && filter->SharedMesh() && Renderer::IsVisible();
}

} // namespace engine

ZS_REFLECT(engine::MeshFilter) {
    using engine::MeshFilter;
    type.Base<engine::Component>()
        .SerializedProperty("SharedMesh", &MeshFilter::SharedMesh, &MeshFilter::SetSharedMesh)
        .Property("Mesh", &MeshFilter::GetMesh, &MeshFilter::SetSharedMesh);
}

ZS_REFLECT(engine::MeshRenderer) { type.Base<engine::Renderer>(); }
