// The members of a component that scene files store and Instantiate copies.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/reflect/Type.h"

#include <string_view>
#include <vector>

namespace engine::scene {

/// Serialized instance members (writable ones and scene events), base class first; a derived member
/// replaces a base member of the same name.
std::vector<const reflect::Member*> SerializedMembers(const reflect::Type* type);

/// A component of `type` for `object`: one it already has and that is not in `claimed` (a component every
/// object gets), else a new one. nullptr when the type cannot be created or the object refuses it.
/// The result is added to `claimed`.
Component* AddOrReuse(SceneObject* object, const reflect::Type* type, std::vector<const Component*>& claimed);

/// The type name of the component an object's "transform" entry fills.
inline constexpr std::string_view kTransformTypeName = "Transform";
/// The component registered as "Transform" on the object, or nullptr (also when no such type exists).
Component* TransformOf(const SceneObject* object);

} // namespace engine::scene
