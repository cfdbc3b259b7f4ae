/*
 * Keeps a shader name and three maps, one each for colours, textures and floats, keyed by property
 * name. Reads look a name up and fall back to a default without inserting it, so HasProperty is
 * the way to tell a stored value from a fallback.
 */
#include "engine/render/Material.h"
#include "engine/animation/AssetLoading.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// "_Color" is stored from the start, so HasProperty finds it on a new material, while "_MainTex"
// is absent until it is set.
Material::Material(std::string shader) : shader_(std::move(shader)) { colors_["_Color"] = Color::White(); }

// The maps are copied but the textures in them are shared pointers: setting a property on the copy
// leaves the original alone, while both point at the same Texture2D objects.
std::shared_ptr<Material> Material::Clone(std::string name) const {
    auto copy = std::make_shared<Material>(shader_);
    copy->SetName(std::move(name));
    copy->colors_ = colors_;
    copy->textures_ = textures_;
    copy->floats_ = floats_;
    return copy;
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::White() : it->second;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

// Tests for the key, not the value, so a texture set to null still counts as present.
bool Material::HasProperty(const std::string& name) const {
    return colors_.contains(name) || textures_.contains(name) || floats_.contains(name);
}

} // namespace engine

ZS_REFLECT(engine::Material) {
    using engine::Material;
    type.Base<engine::Asset>()
        .Property("Shader", &Material::Shader, &Material::SetShader)
        .Property("Color", [](const Material& m) { return m.GetColor(); }, [](Material& m, engine::Color c) { m.SetColor(c); })
        .Property("MainTexture", &Material::MainTexture, &Material::SetMainTexture);
    engine::ResourceJsonCodec<Material>(type, [](const Material& m) { return m.Name(); });
}
