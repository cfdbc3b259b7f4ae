// Instantiate: a deep copy of a subtree through the registry.
#pragma once

#include "engine/core/SceneObject.h"

namespace engine {

/// Copies `original` and its descendants with their registered components and serialized members
/// under `parent` (nullptr: a root of the active scene). References into the copied subtree point at
/// the copies; references outside it are kept. The copy's root is named "<name>(Clone)". Awake and OnEnable
/// run before this returns. Unregistered components are left out (with a warning).
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr);

} // namespace engine
