// Resources by name and kind from the content pack's Resources folder; later layers register further kinds.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// A name is a relative path below Resources/ (or the generated root) without its extension ("Environments/Spring"); each kind
/// lists the extensions it looks for, in order, and a name that already ends in one of them also matches.
/// Names that are empty, absolute, or hold a ".." part are refused (logged, treated as missing).
/// A kind registered without extensions takes any file: the name as given, else "<name>.<one extension>".
/// Built-in kinds: "text" (.txt .json .sql .csv .xml .srt .bytes), "bytes" (any file) and "json".
class Resources {
public:
    /// The Resources folder (by default the content folder's "Resources").
    static std::filesystem::path Root();
    /// The resources the build makes (spoken words, sound effects), searched after Root(); by default
    /// the build tree's, empty when there is none.
    static const std::filesystem::path& GeneratedRoot();
    /// An empty path goes back to the default.
    static void SetGeneratedRoot(std::filesystem::path folder);
    /// Names (relative paths without the extension) present in both roots, each logged as an error:
    /// the generated root would never be reached for them.
    static std::vector<std::string> DuplicateNames();

    /// The file that holds the resource, if it exists and the name is acceptable.
    static std::optional<std::filesystem::path> Find(std::string_view name, std::string_view kind);
    static bool Exists(std::string_view name, std::string_view kind);

    static std::optional<std::string> LoadText(std::string_view name);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name);
    /// Missing or unparsable JSON gives nullopt (a parse failure is logged).
    static std::optional<nlohmann::ordered_json> LoadJson(std::string_view name);

    /// Adds (or replaces) a kind and the file extensions that make it, with their dots (".png").
    /// An empty list accepts the name as given only.
    static void RegisterKind(std::string kind, std::vector<std::string> extensions);

    /// Adds a kind whose resources load as T: Load<T>(name) finds the file and calls the loader with it.
    template <class T>
    static void RegisterLoader(std::string kind, std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::filesystem::path&)> loader) {
        RegisterKind(kind, std::move(extensions));
        SetLoader(std::type_index(typeid(T)), std::move(kind),
                  [loader = std::move(loader)](const std::filesystem::path& p) -> std::shared_ptr<void> { return loader(p); });
    }
    /// Null when T has no loader, the resource is missing, or the loader failed.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return std::static_pointer_cast<T>(LoadAs(std::type_index(typeid(T)), name));
    }

    /// Whether a name may be looked up at all.
    static bool IsAcceptableName(std::string_view name);

private:
    using AnyLoader = std::function<std::shared_ptr<void>(const std::filesystem::path&)>;
    static void SetLoader(std::type_index type, std::string kind, AnyLoader loader);
    static std::shared_ptr<void> LoadAs(std::type_index type, std::string_view name);
};

} // namespace engine
