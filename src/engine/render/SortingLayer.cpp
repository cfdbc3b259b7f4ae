/*
 * Keeps the process-wide table of layer names, where a name's index is its sorting value. Set
 * replaces the table and advances the generation, which tells each SortingLayerRef to look its
 * value up again.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& Table() {
    static std::vector<std::string> names{SortingLayers::kDefault};
    return names;
}
unsigned generation = 0;
} // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    std::vector<std::string> table;
    for (auto& n : names)
        if (std::find(table.begin(), table.end(), n) == table.end()) table.push_back(std::move(n));
    // {"Back", "Front", "Back"} becomes {"Default", "Back", "Front"}. ValueOf relies on the
    // default being present for its fallback.
    if (std::find(table.begin(), table.end(), kDefault) == table.end()) table.insert(table.begin(), kDefault);
    Table() = std::move(table);
    // SortingLayerRef uses ~0u to mean "not looked up", so the counter skips it.
    if (++generation == ~0u) generation = 0;
}

unsigned SortingLayers::Generation() { return generation; }

const std::vector<std::string>& SortingLayers::Names() { return Table(); }

int SortingLayers::ValueOf(std::string_view name) {
    const auto& t = Table();
    auto it = std::find(t.begin(), t.end(), name);
    if (it == t.end()) it = std::find(t.begin(), t.end(), kDefault);
    return static_cast<int>(it - t.begin());
}

bool SortingLayers::Exists(std::string_view name) {
    const auto& t = Table();
    return std::find(t.begin(), t.end(), name) != t.end();
}

} // namespace engine
