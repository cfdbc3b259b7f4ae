/*
 * Chains file to bytes to texture to sprite, where a failure at one step travels on as a null
 * pointer instead of an exception from these functions.
 */
#include "behaviours/setters/SpriteLoader.h"

#include "engine/render/AssetFiles.h"
#include "engine/storage/Files.h"

#include <filesystem>

namespace Tessel::Tidbits {

std::shared_ptr<engine::Texture2D> SpriteLoader::NewTextureFromBytes(std::span<const std::uint8_t> bytes) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    // A failed decode drops the new texture, so callers never receive its blank 2 by 2 start.
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

std::shared_ptr<engine::Texture2D> SpriteLoader::LoadTexture(const std::string& FilePath) {
    std::error_code ec;
    // With the error code overload a failing file query returns false instead of throwing. A
    // directory is turned away here too.
    if (!std::filesystem::is_regular_file(FilePath, ec)) return nullptr;
    auto bytes = engine::Files::ReadBytes(FilePath);
    return bytes ? NewTextureFromBytes(*bytes) : nullptr;
}

// The mesh type is left unnamed because it is not used: FullRect and Tight give the same sprite.
std::shared_ptr<engine::Sprite> SpriteLoader::LoadNewSprite(std::span<const std::uint8_t> bytes, float PixelsPerUnit,
                                                            SpriteMeshType) {
    return engine::SpriteOfWhole(NewTextureFromBytes(bytes), PixelsPerUnit, {0, 0});
}

std::shared_ptr<engine::Sprite> SpriteLoader::LoadNewSprite(const std::string& FilePath, float PixelsPerUnit, SpriteMeshType) {
    return engine::SpriteOfWhole(LoadTexture(FilePath), PixelsPerUnit, {0, 0});
}

} // namespace Tessel::Tidbits
