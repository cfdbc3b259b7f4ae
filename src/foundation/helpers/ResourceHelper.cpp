/*
 * Registers the component as a behaviour, with its unload operation callable by name.
 */
#include "foundation/helpers/ResourceHelper.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(ZestLib::ResourceHelper) {
    type.Base<engine::Behaviour>().Method("UnloadUnsusedAssets", &ZestLib::ResourceHelper::UnloadUnsusedAssets);
}
