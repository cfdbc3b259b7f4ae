// Where the app keeps its data: persistent data, temporary cache, local configuration and the content pack.
#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

/// Folders follow the XDG base directories ($XDG_DATA_HOME/zestschool, $XDG_CACHE_HOME/zestschool,
/// $XDG_CONFIG_HOME/zestschool, each under ~/.local/share, ~/.cache, ~/.config when unset). Tests point
/// them elsewhere with the setters; an empty path goes back to the default. Folders are not created here.
class Folders {
public:
    static const std::filesystem::path& PersistentData();
    static const std::filesystem::path& TemporaryCache();
    static const std::filesystem::path& Config();
    /// The content pack (settings.json and Resources/).
    static const std::filesystem::path& Content();

    static void SetPersistentData(std::filesystem::path folder);
    static void SetTemporaryCache(std::filesystem::path folder);
    static void SetConfig(std::filesystem::path folder);
    static void SetContent(std::filesystem::path folder);

    /// Changes with every setter call, so stores bound to a folder know when to reload.
    static std::uint64_t Generation();
};

} // namespace engine
