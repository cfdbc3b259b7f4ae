// Assets as resources: JSON files through their parser, and scene-file fields that name a resource.
#pragma once

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

template <class T>
inline std::function<std::shared_ptr<T>(const std::filesystem::path&)> JsonAsset(
    std::shared_ptr<const T> (*parse)(std::string_view, std::string)) {
    return [parse](const std::filesystem::path& p) -> std::shared_ptr<T> {
        auto text = Files::ReadText(p);
        return text ? std::const_pointer_cast<T>(parse(*text, p.stem().string())) : nullptr;
    };
}

/// One asset per file while anything holds it, so every user that names the file shares it (an edit to
/// it reaches them all). Null, and nothing kept, when the file cannot be read or parsed.
template <class T>
std::shared_ptr<T> SharedPerFile(const std::filesystem::path& path, std::shared_ptr<T> (*parse)(std::string_view, std::string)) {
    static std::map<std::filesystem::path, std::weak_ptr<T>> loaded;
    if (auto live = loaded[path].lock()) return live;
    auto text = Files::ReadText(path);
    auto asset = text ? parse(*text, path.stem().string()) : nullptr;
    if (asset) loaded[path] = asset;
    return asset;
}

/// Scene files name such an asset by its resource name ("sound/A"); null stays null. A missing resource
/// is logged and reads as null. Written back, an asset gives its own name. `builtin`, when given, is asked
/// first for the engine's own assets of the kind.
template <class T>
void ResourceJsonCodec(reflect::TypeBuilder<T>& type, std::string (*nameOf)(const T&),
                       std::shared_ptr<T> (*builtin)(std::string_view) = nullptr) {
    type.JsonCodec([nameOf](const T& asset) { return Json(nameOf(asset)); },
                   [builtin](const Json& j) -> std::shared_ptr<T> {
                       if (j.is_null()) return nullptr;
                       if (!j.is_string()) throw reflect::ConversionError("a resource is named by a string");
                       if (builtin)
                           if (auto own = builtin(j.get<std::string>())) return own;
                       auto asset = Resources::Load<T>(j.get<std::string>());
                       if (!asset) Debug::LogWarning("The resource " + j.get<std::string>() + " was not found.");
                       return asset;
                   });
}

} // namespace engine
