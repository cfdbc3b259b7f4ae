// Build settings (hosts, keys, built-in passwords, demo codes): defaults from the content pack, overridden locally.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Read once: "settings.json" of the content folder holds defaults that need no server and no secret; a
/// local file (the one given to Load, else "settings.json" in the config folder) overrides them key by key,
/// objects merged recursively. Values are never logged. Reading before Load loads with no named file.
class Settings {
public:
    /// Reads the defaults and the override. A missing override is fine; a damaged file is logged and skipped.
    static void Load(const std::filesystem::path& overrideFile = {});
    /// Replaces everything with the given object (tests supply their own settings this way).
    static void Use(nlohmann::json settings);

    /// The settings as they stand, read or not yet read; Restore puts them back (test worlds do).
    struct Snapshot {
        nlohmann::json values;
        bool loaded = false;
    };
    static Snapshot Capture();
    static void Restore(Snapshot snapshot);

    /// The whole merged object.
    static const nlohmann::json& All();
    /// The value under a top-level key, or null.
    static const nlohmann::json& Value(std::string_view key);
    static std::string String(std::string_view key, std::string_view defaultValue = {});
    static std::int64_t Int(std::string_view key, std::int64_t defaultValue = 0);
    static double Number(std::string_view key, double defaultValue = 0);
    static bool Bool(std::string_view key, bool defaultValue = false);
};

} // namespace engine
