/*
 * Works out the app's folders on first request and keeps them until a setter replaces them. The
 * three XDG folders come from an environment variable or, failing that, the home folder; the
 * content folder comes from a build-time path. Each setter also raises one shared generation
 * number, by which a store can tell that its folder may have moved.
 */
#include "engine/storage/Folders.h"

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

constexpr const char* kAppFolder = "zestschool";

struct State {
    std::optional<std::filesystem::path> data, cache, config, content;
    // Starts at 1, so a store still holding 0 counts as not yet read.
    std::uint64_t generation = 1;
};

State& S() {
    static State s;
    return s;
}

std::filesystem::path Xdg(const char* variable, const char* fallbackUnderHome) {
    // A value that is not an absolute path is ignored. With XDG_DATA_HOME unset and HOME=/home/me,
    // data becomes /home/me/.local/share/zestschool.
    if (const char* v = std::getenv(variable); v && *v == '/') return std::filesystem::path(v) / kAppFolder;
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / fallbackUnderHome / kAppFolder;
}

const std::filesystem::path& Resolve(std::optional<std::filesystem::path>& slot, const char* variable, const char* fallback) {
    if (!slot) slot = Xdg(variable, fallback);
    return *slot;
}

// An empty folder clears the slot, so the next getter works out the default again.
void Set(std::optional<std::filesystem::path>& slot, std::filesystem::path folder) {
    if (folder.empty())
        slot.reset();
    else
        slot = std::move(folder);
    ++S().generation;
}

} // namespace

const std::filesystem::path& Folders::PersistentData() { return Resolve(S().data, "XDG_DATA_HOME", ".local/share"); }
const std::filesystem::path& Folders::TemporaryCache() { return Resolve(S().cache, "XDG_CACHE_HOME", ".cache"); }
const std::filesystem::path& Folders::Config() { return Resolve(S().config, "XDG_CONFIG_HOME", ".config"); }

const std::filesystem::path& Folders::Content() {
    auto& s = S();
    if (!s.content) s.content = std::filesystem::path(ZS_CONTENT_DIR);
    return *s.content;
}

void Folders::SetPersistentData(std::filesystem::path folder) { Set(S().data, std::move(folder)); }
void Folders::SetTemporaryCache(std::filesystem::path folder) { Set(S().cache, std::move(folder)); }
void Folders::SetConfig(std::filesystem::path folder) { Set(S().config, std::move(folder)); }
void Folders::SetContent(std::filesystem::path folder) { Set(S().content, std::move(folder)); }

std::uint64_t Folders::Generation() { return S().generation; }

} // namespace engine
