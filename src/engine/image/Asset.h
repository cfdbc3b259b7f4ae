// Asset: the base of shared, named resources (textures, sprites, materials, fonts, meshes).
#pragma once

#include "engine/core/Object.h"

#include <string>
#include <utility>

namespace engine {

/// Assets are shared through std::shared_ptr; a Ref<T> to one reads empty once the last owner lets go.
class Asset : public Object {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string LogPath() const override { return name_; }

private:
    std::string name_;
};

} // namespace engine
