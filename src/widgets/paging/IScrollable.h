// IScrollable: content that ScrollHelper scrolls, with its size per fit mode and a snap place per cell.
#pragma once

#include "engine/math/Vector.h"

namespace Tessel {

/// How the scrollable measures itself: its whole extent, up to its last point, or up to its children's points.
enum class Fit { Normal = 0, Point = 1, ChildPoints = 2 };

class IScrollable {
public:
    virtual ~IScrollable() = default;
    /// The scrollable's 2D size for the fit mode.
    virtual engine::Vector2 GetDimensions(Fit fit) const = 0;
    /// The local position of the scrolled content that brings cell `index` into place.
    virtual engine::Vector2 GetSnapOffset(int index) const = 0;
};

} // namespace Tessel
