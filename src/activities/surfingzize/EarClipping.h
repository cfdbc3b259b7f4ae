// Ear clipping of one simple closed outline into triangles, into storage the caller keeps.
#pragma once

#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace surfing {

/// Half the shoelace sum: positive for a counter-clockwise outline.
float SignedArea(std::span<const engine::Vector2> outline);

/// Cuts ears off the outline, three indices each, counter-clockwise whatever way the outline runs, then
/// reverses the finished list (so its triangles run clockwise, the winding a mesh faces by). Gives up when no ear turns up within twice the remaining vertex count,
/// keeping the triangles found so far unreversed; returns false then. `remaining` is scratch.
bool EarClip(std::span<const engine::Vector2> outline, std::vector<int>& remaining, std::vector<int>& indices);

} // namespace surfing
