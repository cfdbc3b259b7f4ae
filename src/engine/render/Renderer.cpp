#include "engine/render/Renderer.h"

namespace engine {

const std::shared_ptr<Material>& Renderer::GetMaterial() {
    if (!ownsMaterial_) {
        material_ = material_ ? material_->Clone(material_->Name() + " (Instance)")
                              : std::make_shared<Material>();
        if (material_->Name().empty()) material_->SetName("Default (Instance)");
        ownsMaterial_ = true;
    }
    return material_;
}

} // namespace engine
