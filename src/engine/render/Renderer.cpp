/*
 * Gives a renderer its own material on demand, computes its world box from the virtual
 * LocalBounds, and registers its properties for reflection.
 */
#include "engine/render/Renderer.h"
#include "engine/reflect/Reflect.h"

#include "engine/transform/Transform.h"

namespace engine {

const std::shared_ptr<Material>& Renderer::GetMaterial() {
    // The flag makes the copy happen once; SetSharedMaterial clears it, so the next call copies
    // again. Without a material, a new one is made.
    if (!ownsMaterial_) {
        material_ = material_ ? material_->Clone(material_->Name() + " (Instance)")
                              : std::make_shared<Material>();
        if (material_->Name().empty()) material_->SetName("Default (Instance)");
        ownsMaterial_ = true;
    }
    return material_;
}

Bounds Renderer::WorldBounds() const {
    return TransformBounds(LocalBounds(), Owner()->GetTransform()->LocalToWorldMatrix());
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    const Vector3 lo = local.Min(), hi = local.Max();
    // Starting from corner 0 instead of a default box keeps the origin from being included by
    // accident.
    Bounds out(m.MultiplyPoint3x4(lo), Vector3{});
    // The bits of i pick high or low for x, y and z: i = 5 is (hi.x, lo.y, hi.z).
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(m.MultiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return out;
}

} // namespace engine

ZS_REFLECT(engine::Renderer) {
    using engine::Renderer;
    // Reading "Material" can create the copy, while "SharedMaterial" returns the current pointer
    // unchanged.
    type.Base<engine::Behaviour>()
        .SerializedProperty("SortingLayerName", &Renderer::SortingLayerName, &Renderer::SetSortingLayerName)
        .SerializedProperty("SortingOrder", &Renderer::SortingOrder, &Renderer::SetSortingOrder)
        .SerializedProperty("SharedMaterial", &Renderer::SharedMaterial, &Renderer::SetSharedMaterial)
        .Property("Material", &Renderer::GetMaterial, &Renderer::SetSharedMaterial)
        .Property("Bounds", &Renderer::WorldBounds)
        .SerializedProperty("ShadowCasting", &Renderer::ShadowCasting, &Renderer::SetShadowCasting)
        .SerializedProperty("ReceiveShadows", &Renderer::ReceiveShadows, &Renderer::SetReceiveShadows)
        .Property("IsVisible", &Renderer::IsVisible);
}
