// ParentalControls: whether the stink-bug pieces may appear, kept in the device preference store.
#pragma once

namespace ZestLib {

struct ParentalControls {
    static constexpr const char* AllowFlatulencePref = "AllowFlatulence";
    /// True unless the stored integer (1 when absent) is other than 1.
    static bool AllowFlatulence();
    /// Stores 1 or 0 and saves the store at once.
    static void SetAllowFlatulence(bool allow);
};

} // namespace ZestLib
