// Assets as resources: JSON files through their parser, and scene-file fields that name a resource.
#pragma once

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"

#include <filesystem>
#include <functional>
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

/// Scene files name such an asset by its resource name ("sound/A"); null stays null. A missing resource
/// is logged and reads as null. Written back, an asset gives its own name.
template <class T>
void ResourceJsonCodec(reflect::TypeBuilder<T>& type, std::string (*nameOf)(const T&)) {
    type.JsonCodec([nameOf](const T& asset) { return Json(nameOf(asset)); },
                   [](const Json& j) -> std::shared_ptr<T> {
                       if (j.is_null()) return nullptr;
                       if (!j.is_string()) throw reflect::ConversionError("a resource is named by a string");
                       auto asset = Resources::Load<T>(j.get<std::string>());
                       if (!asset) Debug::LogWarning("The resource " + j.get<std::string>() + " was not found.");
                       return asset;
                   });
}

} // namespace engine
