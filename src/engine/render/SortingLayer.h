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
    /// Grows with every Set, so cached values can tell they are stale.
    static unsigned Generation();
};

/// A layer name with its table position cached until the table changes.
class SortingLayerRef {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string name) {
        name_ = std::move(name);
        generation_ = ~0u;
    }
    int Value() const {
        if (generation_ != SortingLayers::Generation()) {
            value_ = SortingLayers::ValueOf(name_);
            generation_ = SortingLayers::Generation();
        }
        return value_;
    }

private:
    std::string name_ = SortingLayers::kDefault;
    mutable int value_ = 0;
    mutable unsigned generation_ = ~0u;
};

} // namespace engine
