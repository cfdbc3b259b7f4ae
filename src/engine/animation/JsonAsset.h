// Resource loading of JSON assets: the file's text through a parser, named after the file.
#pragma once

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

} // namespace engine
