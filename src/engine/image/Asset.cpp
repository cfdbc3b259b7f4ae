// Registration of Asset, which lives in Asset.h only.
#include "engine/image/Asset.h"
#include "engine/reflect/Reflect.h"

ZS_REFLECT(engine::Asset) {
    type.Base<engine::Object>().Property("Name", &engine::Asset::Name, &engine::Asset::SetName);
}
