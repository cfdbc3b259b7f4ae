/*
 * Turns a plain orientation number into the engine's enum and leaves the copying, flipping and
 * turning to ReadableCopy. It also registers the orientation names.
 */
#include "foundation/helpers/TextureUtilities.h"

#include "engine/image/Texture2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/video/ReadableCopy.h"

namespace ZestLib {

std::shared_ptr<engine::Texture2D> TextureUtilities::ConvertTextureToReadable(const std::shared_ptr<engine::Texture2D>& input,
                                                                              bool requiresVerticalFlip, int orientation) {
    // The range check comes before the cast, so 7 or -1 becomes Landscape instead of an enum value
    // without a name. The cast relies on both enums numbering the turns alike.
    const auto turn = orientation >= 1 && orientation <= 3 ? static_cast<engine::TextureOrientation>(orientation)
                                                           : engine::TextureOrientation::Landscape;
    return engine::ReadableCopy(input, requiresVerticalFlip, turn);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::TextureUtilities::Orientation) {
    using O = ZestLib::TextureUtilities::Orientation;
    type.Name("ZestLib.TextureUtilities.Orientation")
        .Enum("Landscape", O::Landscape)
        .Enum("LandscapeFlipped", O::LandscapeFlipped)
        .Enum("Portrait", O::Portrait)
        .Enum("PortraitFlipped", O::PortraitFlipped);
}
