// SpriteSheet: one picture cut into named sprites by a JSON list beside it, loaded as all its sprites.
#pragma once

#include "engine/image/Asset.h"
#include "engine/image/Sprite.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Resources::Load<SpriteSheet>(name) finds the picture as sprites are found (".png", ".jpg", ".jpeg",
/// ".svg") and the list "<name>.sheet.json" beside it:
///
///   {"pixelsPerUnit": 100,
///    "sprites": [{"name": "Face_smile", "rect": [0, 0, 36, 36], "pivot": [0.5, 0.5]}, ...]}
///
/// Rects are x, y, width, height in the picture's own pixels from its lower left corner (an SVG is
/// rasterised at its sidecar's scale and the rects and pixels per unit go with it); the pivot is
/// normalised within the rect (the centre when left out); pixelsPerUnit defaults to 100. An entry that
/// is not of that shape, or whose rect leaves the picture, is logged and skipped. A picture without a
/// list is one sprite over the whole of it, named after the file.
class SpriteSheet : public Asset {
public:
    const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return sprites_; }
    /// The first sprite of that name, or null.
    std::shared_ptr<Sprite> Find(std::string_view name) const;

    /// The sheet of the picture file; null when the picture does not load (logged).
    static std::shared_ptr<SpriteSheet> Load(const std::filesystem::path& picture);
    /// The sprites of the resource (empty when it is missing): the sheet's whole list, in its order.
    static std::vector<std::shared_ptr<Sprite>> LoadAll(std::string_view name);

private:
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

} // namespace engine
