// Spawner: copies a template (or a template resource) at a world place or an offset from itself.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"

#include <string>

namespace ZestLib {

/// Keeps no list of its copies: `singleton` and Clear() work on the spawner's current children, so a copy
/// moved elsewhere is no longer touched.
class Spawner : public engine::Behaviour {
public:
    /// What Spawn() copies (registered as "template").
    engine::Ref<engine::SceneObject> template_;
    /// A world position, or an offset from the spawner's own position when spawnPositionIsRelative.
    engine::Vector3 position;
    bool spawnPositionIsRelative = false;
    /// Renames each copy of Spawn() to "<name> - <new GUID>".
    bool appendGuid = true;
    /// Destroys every child of the spawner before each spawn.
    bool singleton = false;
    /// Off: the copy moves to the scene root, keeping its world pose, before OnSpawn.
    bool parentToSpawner = true;
    /// Raised with each copy Spawn() makes.
    SceneObjectEvent OnSpawn;

    engine::Vector3 SpawnPosition() const;

    /// A copy of the template at SpawnPosition, as a child of the spawner with the template's local rotation.
    void Spawn();
    /// A copy of the object template resource of that name, as Spawn() but without renaming, moving or
    /// event. A missing resource, or one that is no object template, spawns nothing and says nothing.
    void SpawnFromResource(const std::string& resourceName);
    /// Destroys every child (deferred; they leave the spawner at once).
    void Clear();
};

} // namespace ZestLib
