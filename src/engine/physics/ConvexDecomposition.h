// Splits filled outlines (even-odd, holes allowed) into convex pieces of a bounded vertex count.
#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace engine {

/// Each piece is counter-clockwise, convex, with 3..maxVertices corners and a non-zero area.
/// Loops that nest are filled by the even-odd rule (a loop inside one filled loop is a hole).
/// Self-crossing loops give a best effort: every piece stays convex, some area may be lost.
std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<std::vector<Vector2>>& loops, int maxVertices = 8);

} // namespace engine
