// Swatch: a named palette of named colours, a JSON resource ({"Colors": [{"Name": "red", "Color": "#E53935"}, …]}),
// and the scene's current one.
#pragma once

#include "engine/math/Color.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class World;

struct Swatch {
    std::string name;
    std::vector<std::pair<std::string, Color>> colors;

    std::optional<Color> Find(std::string_view colorName) const;
    /// Null when the resource is missing or holds no colour list; entries that do not read are logged and skipped.
    static std::shared_ptr<Swatch> Load(std::string_view resourceName);
};

/// The world's current swatch (none until one is set).
class CurrentSwatch {
public:
    explicit CurrentSwatch(World&) {}
    const std::shared_ptr<Swatch>& Get() const { return swatch_; }
    void Set(std::shared_ptr<Swatch> swatch) { swatch_ = std::move(swatch); }
    /// Replaces the current swatch by the named one; false, and the current one kept, when it does not load.
    bool Replace(std::string_view resourceName);

private:
    std::shared_ptr<Swatch> swatch_;
};

} // namespace engine
