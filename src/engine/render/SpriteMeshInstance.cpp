/*
 * Registers the mesh and its tint as serialized properties, with Renderer as the reflected base
 * type.
 */
#include "engine/render/SpriteMeshInstance.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(engine::SpriteMeshInstance) {
    using engine::SpriteMeshInstance;
    type.Base<engine::Renderer>()
        .SerializedProperty("Mesh", &SpriteMeshInstance::GetMesh, &SpriteMeshInstance::SetMesh)
        .SerializedProperty("Color", &SpriteMeshInstance::GetColor, &SpriteMeshInstance::SetColor);
}
