// Sorting layers: a small ordered table of names; renderers on later layers draw on top.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    static constexpr const char* kDefault = "Default";

    /// Replaces the table (bottom first). "Default" is added at the bottom when missing; repeats are dropped.
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    /// Position of a layer in the table; an unknown name draws as "Default".
    static int ValueOf(std::string_view name);
    static bool Exists(std::string_view name);
};

} // namespace engine
