// Packing several textures into one atlas texture, with a padding between them and a maximum size.
#pragma once

#include "engine/image/RectIntOps.h"
#include "engine/image/Texture2D.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct AtlasPacking {
    std::shared_ptr<Texture2D> texture; // RGBA32, readable; padding pixels are transparent black
    std::vector<RectInt> rects;       // where each input landed, in input order
};

/// Packs into the smallest power-of-two atlas (each side at most maximumSize) that holds every texture
/// with `padding` clear pixels between neighbours. Refuses (nullopt and a logged error) when they do not
/// fit, when an input is missing or unreadable, or when padding or size is negative; nothing is scaled down.
std::optional<AtlasPacking> PackTextures(std::span<const Texture2D* const> textures, int padding, int maximumSize);

/// Only the placement: rectangles of the given sizes packed into a width x height area.
std::optional<std::vector<RectInt>> PackRects(std::span<const RectInt> sizes, int padding, int width, int height);

} // namespace engine
