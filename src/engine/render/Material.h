// Material: the look a renderer draws with: a shader name and named colours, textures and numbers.
#pragma once

#include "engine/image/Asset.h"
#include "engine/image/Texture2D.h"
#include "engine/math/Color.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

/// "_Color" and "_MainTex" are the main colour and texture; other names are free.
class Material : public Asset {
public:
    explicit Material(std::string shader = "Sprites/Default");
    /// A copy with the same shader and properties, named after the original.
    std::shared_ptr<Material> Clone(std::string name) const;

    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(Color color) { SetColor("_Color", color); }
    std::shared_ptr<Texture2D> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) { SetTexture("_MainTex", std::move(texture)); }

    /// A colour not set reads white; a texture not set reads null; a number not set reads 0.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color color) { colors_[name] = color; }
    std::shared_ptr<Texture2D> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture) { textures_[name] = std::move(texture); }
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    bool HasProperty(const std::string& name) const;

private:
    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
    std::map<std::string, float, std::less<>> floats_;
};

} // namespace engine
