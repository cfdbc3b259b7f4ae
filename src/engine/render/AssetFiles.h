// Textures, sprites and materials from files, and their resource kinds ("textures", "sprites", "materials").
#pragma once

#include "engine/image/Sprite.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// The whole file, or nullopt (logged) when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);

/// A PNG, JPG or SVG file as a texture named after the file (without folder and extension); nullptr,
/// logged, on failure (an SVG file falls back as LoadSvgTexture says).
std::shared_ptr<Texture2D> LoadTexture(const std::string& path, const DecodeLimits& limits = {});
/// The whole picture as one sprite.
std::shared_ptr<Sprite> LoadSprite(const std::string& path, float pixelsPerUnit = 100, Vector2 pivot = {0.5f, 0.5f});
/// The whole texture as one sprite; nullptr without a texture.
std::shared_ptr<Sprite> SpriteOfWhole(std::shared_ptr<Texture2D> texture, float pixelsPerUnit, Vector2 pivot);
/// A JSON material: {"shader": text, "colors": {name: "#RRGGBBAA"}, "floats": {name: number},
/// "textures": {name: texture resource name}}; every key optional.
///
/// As resources: Resources::Load<Texture2D>(name) and Load<Sprite>(name) read ".png", ".jpg", ".jpeg" or
/// ".svg" (a sprite is the whole picture, pivot at the centre, 100 pixels a unit; an SVG's sidecar may say
/// otherwise, see SvgImport); Load<Material>(name) reads
/// ".mat" or ".json" as above.
std::shared_ptr<Material> LoadMaterial(const std::string& path);
/// A JSON mesh: {"vertices": [[x, y, z], ...], "uv": [[u, v], ...], "colors": ["#RRGGBBAA", ...],
/// "triangles": [i, ...]}; "uv" and "colors" optional, each as long as "vertices". Named after the file,
/// bounds computed. nullptr, logged, for anything else. As a resource: Load<Mesh>(name) reads ".mesh.json".
std::shared_ptr<Mesh> LoadMesh(const std::string& path);

} // namespace engine
