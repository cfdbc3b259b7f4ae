// SpriteLoader: textures and whole-picture sprites from PNG or JPG bytes or files.
#pragma once

#include "engine/image/ImageCodec.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture2D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Tessel::Tidbits {

/// How a sprite's outline is meshed; our sprites always draw as their rect, so it is only passed along.
enum class SpriteMeshType { FullRect = 0, Tight = 1 };

/// Decoding keeps to the engine's limits (DecodeLimits); bytes that do not decode or are over the limits
/// give no texture (logged by the decoder).
class SpriteLoader {
public:
    static std::shared_ptr<engine::Texture2D> NewTextureFromBytes(std::span<const std::uint8_t> bytes);
    /// The whole file's content decoded; null when the file does not exist.
    static std::shared_ptr<engine::Texture2D> LoadTexture(const std::string& FilePath);
    /// A sprite over the whole texture, pivot at its lower left corner; null without a texture.
    static std::shared_ptr<engine::Sprite> LoadNewSprite(std::span<const std::uint8_t> bytes, float PixelsPerUnit = 100,
                                                         SpriteMeshType spriteType = SpriteMeshType::Tight);
    static std::shared_ptr<engine::Sprite> LoadNewSprite(const std::string& FilePath, float PixelsPerUnit = 100,
                                                         SpriteMeshType spriteType = SpriteMeshType::Tight);
};

} // namespace Tessel::Tidbits
