// The device preference store: strings and integers under text keys, saved explicitly as one JSON file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Lives in "preferences.json" of the persistent data folder, read on first use (and again after the
/// folder changes). Changes stay in memory until Save, which replaces the file atomically; a failed or
/// interrupted save leaves the previous file. Keys are any text (e-mail addresses included). A key holds
/// either a string or an integer; reading it as the other kind gives the default.
class Preferences {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static std::int64_t GetInt(std::string_view key, std::int64_t defaultValue = 0);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, std::int64_t value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes the store if anything changed since the last save; false when the write failed.
    static bool Save();
    /// Drops unsaved changes and reads the file again.
    static void Reload();

    static std::filesystem::path FilePath();
};

} // namespace engine
