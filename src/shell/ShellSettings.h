// The build settings of the app shell: hosts, addresses and folders read from engine::Settings.
#pragma once

#include <string>
#include <string_view>

namespace ShellSettings {

/// The text at settings[section][key] without trailing "/"; empty (the feature is off) when it is absent
/// or not a text. Keys in use: "media"/"host", "store"/"address", "store"/"chinaDownloadPage",
/// "updater"/"folder".
std::string Text(std::string_view section, std::string_view key);

/// The text at settings[section][key] exactly as written (passwords, tokens); empty when it is absent or
/// not a text.
std::string TextAsIs(std::string_view section, std::string_view key);

} // namespace ShellSettings
