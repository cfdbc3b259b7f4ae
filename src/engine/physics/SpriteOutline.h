// Tracing the opaque part of a sprite into closed outline paths.
#pragma once
#include "engine/math/Vector.h"
#include <vector>

namespace engine {

class Sprite;

/// Outline loops of the sprite's pixels whose alpha is above alphaThreshold, in the sprite's units with
/// the pivot at the origin, simplified to within tolerance pixels. Empty when the texture cannot be read
/// or nothing is opaque.
std::vector<std::vector<Vector2>> TraceSpriteOutline(const Sprite& sprite, float alphaThreshold = 0.05f,
                                                     float tolerance = 1.0f);

/// The sprite's rectangle as one path in the same units.
std::vector<Vector2> SpriteRectanglePath(const Sprite& sprite);

} // namespace engine
