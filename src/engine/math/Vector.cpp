// Registration of the vector structs, which live in Vector.h only.
#include "engine/math/Vector.h"
#include "engine/reflect/Reflect.h"

// Lists the components of the five vector structs for reflection, each string name paired with a
// member pointer. Vector2 and Vector3 also offer Magnitude as a property, which is computed from
// the components on request and not stored, while Vector4 lists its components alone.
ZS_REFLECT(engine::Vector2) {
    type.Field("x", &engine::Vector2::x).Field("y", &engine::Vector2::y).Property("Magnitude", &engine::Vector2::Magnitude);
}

ZS_REFLECT(engine::Vector3) {
    type.Field("x", &engine::Vector3::x)
        .Field("y", &engine::Vector3::y)
        .Field("z", &engine::Vector3::z)
        .Property("Magnitude", &engine::Vector3::Magnitude);
}

ZS_REFLECT(engine::Vector4) {
    type.Field("x", &engine::Vector4::x).Field("y", &engine::Vector4::y).Field("z", &engine::Vector4::z).Field("w", &engine::Vector4::w);
}

ZS_REFLECT(engine::Vector2Int) {
    type.Field("x", &engine::Vector2Int::x).Field("y", &engine::Vector2Int::y);
}

ZS_REFLECT(engine::Vector3Int) {
    type.Field("x", &engine::Vector3Int::x).Field("y", &engine::Vector3Int::y).Field("z", &engine::Vector3Int::z);
}

