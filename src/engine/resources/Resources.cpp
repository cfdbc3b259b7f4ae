/*
 * Turns resource names into files and loads them as text, bytes, JSON or a registered type. The
 * loaders all go through Find, which checks the name, looks up the kind's extensions and searches
 * the content folder before the generated one. Kinds, typed loaders and the generated folder live
 * in one shared registry, so a kind must be registered before anything of that kind is loaded.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Json.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <map>
#include <set>

namespace engine {
namespace {

struct Registry {
    // Extension order is search order: for "text", a .txt file wins over a .json file of the same
    // name. std::less<> lets Find look up a string_view directly.
    std::map<std::string, std::vector<std::string>, std::less<>> kinds{
        {"text", {".txt", ".json", ".sql", ".csv", ".xml", ".srt", ".bytes"}},
        {"bytes", {}},
        {"json", {".json"}},
    };
    struct Typed {
        std::string kind;
        std::function<std::shared_ptr<void>(const std::filesystem::path&)> loader;
    };
    std::map<std::type_index, Typed> loaders;
    // Unset means the default has yet to be filled in; a set but empty path means there is no
    // generated folder.
    std::optional<std::filesystem::path> generated;
};

Registry& R() {
    static Registry r;
    return r;
}

bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing.
    return std::filesystem::is_regular_file(p, ec);
}

std::optional<std::filesystem::path> FindIn(const std::filesystem::path& root, std::string_view name,
                                            const std::vector<std::string>& extensions) {
    const auto base = root / std::string(name);
    // A kind without extensions takes any file: the name as given, else the first "<name>.<anything>".
    if (extensions.empty()) {
        if (IsFile(base)) return base;
        const auto stem = base.filename().string() + ".";
        // For "ui/click" the stem is "click.", so "click.ogg" matches, but "click.min.ogg" does
        // not because of its second dot.
        for (auto& e : Files::List(base.parent_path()))
            if (!e.isFolder && e.name.starts_with(stem) && e.name.find('.', stem.size()) == std::string::npos) return e.path;
        return std::nullopt;
    }
    // Otherwise a name may already carry one of the kind's extensions.
    for (auto& e : extensions)
        if (name.size() > e.size() && name.ends_with(e) && IsFile(base)) return base;
    for (auto& e : extensions) {
        auto p = base;
        // Appending keeps dots in the name: "level.1" becomes "level.1.json", where
        // replace_extension would give "level.json".
        p += e;
        if (IsFile(p)) return p;
    }
    return std::nullopt;
}

// Every resource name under root: relative paths with the last extension taken off.
std::set<std::string> NamesUnder(const std::filesystem::path& root) {
    // The set sorts the names and merges files that differ only in their last extension.
    std::set<std::string> names;
    std::error_code ec;
    if (root.empty() || !std::filesystem::is_directory(root, ec)) return names;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        auto rel = std::filesystem::relative(it->path(), root, ec);
        // generic_string writes forward slashes on every platform, the separator resource names
        // use.
        if (!ec) names.insert(rel.replace_extension().generic_string());
    }
    return names;
}

} // namespace

std::filesystem::path Resources::Root() { return Folders::Content() / "Resources"; }

const std::filesystem::path& Resources::GeneratedRoot() {
    auto& g = R().generated;
#ifdef ZS_GENERATED_RESOURCES_DIR
    if (!g) g = std::filesystem::path(ZS_GENERATED_RESOURCES_DIR);
#else
    if (!g) g = std::filesystem::path();
#endif
    return *g;
}

void Resources::SetGeneratedRoot(std::filesystem::path folder) {
    // An empty folder restores the built-in default at the next GeneratedRoot call; it does not
    // turn the generated folder off.
    if (folder.empty()) R().generated.reset();
    else R().generated = std::move(folder);
}

std::vector<std::string> Resources::DuplicateNames() {
    const auto generated = NamesUnder(GeneratedRoot());
    std::vector<std::string> both;
    // Names are compared without extensions, so "a.png" in one folder and "a.txt" in the other
    // count as a duplicate.
    for (auto& name : NamesUnder(Root()))
        if (generated.contains(name)) both.push_back(name);
    for (auto& name : both)
        Debug::LogError("The resource '" + name + "' is both in " + Root().string() + " and in the generated " +
                        GeneratedRoot().string());
    return both;
}

bool Resources::IsAcceptableName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        // Whole segments are compared, so "a/../b" is refused while "a..b" passes.
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name, std::string_view kind) {
    if (!IsAcceptableName(name)) {
        Debug::LogWarning("Refused resource name '" + std::string(name) + "'");
        return std::nullopt;
    }
    auto& kinds = R().kinds;
    auto it = kinds.find(kind);
    if (it == kinds.end()) {
        Debug::LogWarning("Unknown resource kind '" + std::string(kind) + "'");
        return std::nullopt;
    }
    // The content folder is tried with every extension first, so its "a.json" wins over a
    // generated "a.txt" for kind "text".
    if (auto found = FindIn(Root(), name, it->second)) return found;
    if (const auto& generated = GeneratedRoot(); !generated.empty()) return FindIn(generated, name, it->second);
    return std::nullopt;
}

bool Resources::Exists(std::string_view name, std::string_view kind) { return Find(name, kind).has_value(); }

std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto p = Find(name, "text");
    return p ? Files::ReadText(*p) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name) {
    auto p = Find(name, "bytes");
    return p ? Files::ReadBytes(*p) : std::nullopt;
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view name) {
    auto p = Find(name, "json");
    if (!p) return std::nullopt;
    auto text = Files::ReadText(*p);
    if (!text) return std::nullopt;
    auto parsed = ParseOutsideJson<nlohmann::ordered_json>(*text, "Resource '" + std::string(name) + "'");
    // Text that fails to parse gives the same empty result as a missing or unreadable file.
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

void Resources::RegisterKind(std::string kind, std::vector<std::string> extensions) {
    // Registering a kind again replaces its extensions; an empty list makes it accept any file.
    R().kinds[std::move(kind)] = std::move(extensions);
}

void Resources::SetLoader(std::type_index type, std::string kind, AnyLoader loader) {
    // The kind is not checked here: if it is still unknown at load time, Find warns and LoadAs
    // returns null.
    R().loaders.insert_or_assign(type, Registry::Typed{std::move(kind), std::move(loader)});
}

std::shared_ptr<void> Resources::LoadAs(std::type_index type, std::string_view name) {
    auto& loaders = R().loaders;
    auto it = loaders.find(type);
    if (it == loaders.end()) {
        Debug::LogError("No resource loader for the requested type ('" + std::string(name) + "')");
        return nullptr;
    }
    auto p = Find(name, it->second.kind);
    return p ? it->second.loader(*p) : nullptr;
}

} // namespace engine
