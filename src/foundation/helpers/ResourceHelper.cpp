#include "foundation/helpers/ResourceHelper.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(ZestLib::ResourceHelper) {
    type.Base<engine::Behaviour>().Method("UnloadUnsusedAssets", &ZestLib::ResourceHelper::UnloadUnsusedAssets);
}

ZS_REFLECT(ZestLib::TextureUtilities::Orientation) {
    using O = ZestLib::TextureUtilities::Orientation;
    type.Name("ZestLib.TextureUtilities.Orientation")
        .Enum("Landscape", O::Landscape)
        .Enum("LandscapeFlipped", O::LandscapeFlipped)
        .Enum("Portrait", O::Portrait)
        .Enum("PortraitFlipped", O::PortraitFlipped);
}
