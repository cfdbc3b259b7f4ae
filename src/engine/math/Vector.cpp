// Registration of the engine core classes and the maths structs.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/reflect/Reflect.h"

ZS_REFLECT(engine::Object) {
    type.Property("InstanceId", [](const engine::Object& o) { return static_cast<std::int64_t>(o.Id().index) << 32 | o.Id().generation; });
}

ZS_REFLECT(engine::SceneObject) {
    using engine::SceneObject;
    type.Base<engine::Object>()
        .Property("Name", &SceneObject::Name, &SceneObject::SetName)
        .Property("Tag", &SceneObject::Tag, &SceneObject::SetTag)
        .Property("Layer", &SceneObject::Layer, &SceneObject::SetLayer)
        .Property("ActiveSelf", &SceneObject::ActiveSelf)
        .Property("ActiveInHierarchy", &SceneObject::ActiveInHierarchy)
        .Property("Parent", &SceneObject::Parent)
        .Property("ChildCount", &SceneObject::ChildCount)
        .Method("SetActive", &SceneObject::SetActive)
        .Method("GetChild", &SceneObject::GetChild)
        .Method("CompareTag", &SceneObject::CompareTag)
        .Method("SetAsFirstSibling", &SceneObject::SetAsFirstSibling)
        .Method("SetAsLastSibling", &SceneObject::SetAsLastSibling);
}

ZS_REFLECT(engine::Component) {
    type.Base<engine::Object>().Property("SceneObject", &engine::Component::Owner);
}

ZS_REFLECT(engine::Behaviour) {
    type.Base<engine::Component>()
        .Property("Enabled", &engine::Behaviour::Enabled, &engine::Behaviour::SetEnabled)
        .Property("IsActiveAndEnabled", &engine::Behaviour::IsActiveAndEnabled)
        .Method("StopAllRoutines", &engine::Behaviour::StopAllRoutines);
}

ZS_REFLECT(engine::Color) {
    type.Field("r", &engine::Color::r).Field("g", &engine::Color::g).Field("b", &engine::Color::b).Field("a", &engine::Color::a);
}

ZS_REFLECT(engine::Color32) {
    type.Field("r", &engine::Color32::r).Field("g", &engine::Color32::g).Field("b", &engine::Color32::b).Field("a", &engine::Color32::a);
}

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

ZS_REFLECT(engine::Quaternion) {
    type.Field("x", &engine::Quaternion::x)
        .Field("y", &engine::Quaternion::y)
        .Field("z", &engine::Quaternion::z)
        .Field("w", &engine::Quaternion::w);
}
