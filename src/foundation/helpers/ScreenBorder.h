// ScreenBorder: the share of a camera's viewport to keep clear on each side.
#pragma once

namespace ZestLib {

struct ScreenBorder {
    /// Fractions of the viewport width (Left, Right) and height (Bottom, Top).
    float Left = 0, Right = 0, Bottom = 0, Top = 0;

    bool IsValid() const { return Left + Right <= 1 && Bottom + Top <= 1; }
    bool operator==(const ScreenBorder&) const = default;
};

} // namespace ZestLib
