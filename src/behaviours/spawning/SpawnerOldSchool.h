// SpawnerOldSchool: copies templates at marker poses or at random places, turns and sizes around itself.
//
// The spawn area is the box centred on the spawner whose half-size is the spawner's local scale; `Void`
// is the half-size of a box around the spawner that random places avoid. A place inside the void is
// drawn again at most kMaxVoidRedraws (100) times; after that a warning is logged and the last draw is
// used, so a void that leaves (almost) no room cannot stall the frame.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"
#include "engine/transform/Transform.h"

#include <cstdint>
#include <vector>

namespace Tessel::Tidbits {

enum class SpawnOrder : std::int32_t { Random = 0, Sequential = 1 };

class SpawnerOldSchool : public engine::Behaviour {
public:
    static constexpr int kMaxVoidRedraws = 100;

    /// Copies made so far.
    std::int32_t spawnCount = 0;
    /// Raised with each copy, once it stands under its parent.
    ZestLib::SceneObjectEvent onObjectSpawned;
    /// Where copies are put (random places, and marker places unless parentToPredefinedPositionParent).
    engine::Ref<engine::Transform> parent;
    bool activateOnSpawn = false;
    SpawnOrder spawnOrder = SpawnOrder::Random;
    std::vector<engine::Ref<engine::SceneObject>> objectsToSpawn;
    std::vector<engine::Ref<engine::Transform>> predefinedSpawnPositions;
    /// Half-size of the box around the spawner that random places avoid; made to fit the area on first use.
    engine::Vector2 Void;
    /// Degrees, per axis.
    engine::Vector3 rotationMin, rotationMax;
    engine::Vector3 scaleMin = engine::Vector3::One(), scaleMax = engine::Vector3::One();
    /// A random scale uses its x factor on all three axes.
    bool preserveAspectRatio = false;
    bool parentToPredefinedPositionParent = false;
    /// Index of the template used last (-1: none yet).
    std::int32_t _objectToSpawnIndex = -1;
    /// The marker in use by SpawnAtPredefinedPositions.
    std::int32_t _predefinedPositionIndex = 0;
    /// Editor drawing only.
    bool drawVoidGizmo = true;

    /// One copy per marker, at its world position and rotation with its local scale.
    void SpawnAtPredefinedPositions();
    /// As many copies as there are templates.
    void SpawnAtRandomPositions();
    void SpawnAtRandomPositions(std::int32_t count);
    /// Picks the template by spawnOrder and copies it at the world position, world Euler angles `rotation`
    /// and local scale, under spawnParent (null: the scene root) keeping its world pose.
    void DoSpawn(engine::Vector3 worldPosition, engine::Vector3 rotation, engine::Vector3 scale, engine::Transform* spawnParent);
    /// Strictly inside the void (after SanitizeVoid).
    bool PointInVoid(float x, float y);
    /// A negative void, or one larger than the area, is logged once and clamped into it.
    void SanitizeVoid();
};

} // namespace Tessel::Tidbits
