// Project-wide physics settings: gravity, layer names, tags and the layer collision matrix.
#pragma once

#include "engine/math/Vector.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Layer names and masks. A layer is 0..31; a mask has bit (1 << layer) set for each layer it takes.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kAll = ~0;

    /// -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    /// Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    static void SetLayerName(int layer, std::string name);
};

/// The settings that the project settings file holds. Edits take effect on the next physics step
/// (a matrix change refilters every existing contact then).
class Physics2DSettings {
public:
    /// World units per second squared; (0, -9.81) by default.
    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);

    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Symmetric: ignoring (a, b) also ignores (b, a).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    /// The layers a collider on `layer` collides with, as a mask.
    static int GetLayerCollisionMask(int layer);
    static bool LayersCollide(int layerA, int layerB);
    /// Grows on every matrix change.
    static std::uint64_t MatrixVersion();

    static const std::vector<std::string>& Tags();
    /// The built-in tags and the file's.
    static bool IsTagDefined(std::string_view tag);

    /// Reads a settings file: {"layers": [32 names, "" for unnamed], "tags": [...],
    /// "gravity": [x, y], "ignoreLayerCollisions": [[layer or name, layer or name], ...]}.
    /// Every key is optional; a missing or broken file is logged and leaves the defaults.
    static bool LoadFile(const std::string& path);
    static bool LoadJson(std::string_view text);
    /// Back to the defaults: layer 0 "Default", every pair colliding, no extra tags.
    static void Reset();
};

} // namespace engine
