/*
 * Works out poses from markers or from random draws and passes each to DoSpawn, which picks the
 * template, copies it, places it and raises the event. Random places are tested against the void
 * in x and y, and that test first brings Void into its valid range. The template index lives in
 * the component, so sequential order carries on across calls and across both ways of spawning.
 */
#include "behaviours/spawning/SpawnerOldSchool.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Tessel::Tidbits {

using engine::Random;
using engine::Vector3;

void SpawnerOldSchool::SpawnAtPredefinedPositions() {
    for (std::size_t i = 0; i < predefinedSpawnPositions.size(); ++i) {
        engine::Transform* marker = predefinedSpawnPositions[i].Get();
        // An empty marker is skipped without a message, and the others still spawn.
        if (!marker) continue;
        // Written before DoSpawn, so a listener of onObjectSpawned can read which marker is in
        // use.
        _predefinedPositionIndex = static_cast<std::int32_t>(i);
        // A marker without a parent gives null here, which puts the copy at the scene root.
        engine::Transform* under = parentToPredefinedPositionParent ? marker->Parent() : parent.Get();
        DoSpawn(marker->Position(), marker->EulerAngles(), marker->LocalScale(), under);
    }
}

// Sets only the number of copies. Sequential order then visits each list entry once, while random
// order may repeat some and miss others.
void SpawnerOldSchool::SpawnAtRandomPositions() { SpawnAtRandomPositions(static_cast<std::int32_t>(objectsToSpawn.size())); }

// A count of zero or less spawns nothing. Position and scale are read again for each copy, so a
// listener that moves the spawner affects the copies that follow.
void SpawnerOldSchool::SpawnAtRandomPositions(std::int32_t count) {
    const engine::Transform* self = Owner()->GetTransform();
    for (std::int32_t n = 0; n < count; ++n) {
        const Vector3 centre = self->Position();
        const Vector3 half = self->LocalScale();
        // With the centre at 10 and a local scale of 3, x falls between 7 and 13.
        float x = Random::Range(centre.x - half.x, centre.x + half.x);
        float y = Random::Range(centre.y - half.y, centre.y + half.y);
        // Both coordinates are drawn again together. Keeping one of them would favour the strips
        // beside the void.
        for (int redraw = 0; redraw < kMaxVoidRedraws && PointInVoid(x, y); ++redraw) {
            x = Random::Range(centre.x - half.x, centre.x + half.x);
            y = Random::Range(centre.y - half.y, centre.y + half.y);
        }
        // Tested again because the loop also ends when its limit is reached, and the last redraw
        // may still have found a free place.
        if (PointInVoid(x, y))
            engine::Debug::LogWarning(Owner()->Name() + " found no place outside its void after " + std::to_string(kMaxVoidRedraws) +
                                          " more draws; spawning inside it.",
                                      Owner());
        // Drawn once, after the void test, since depth plays no part in it.
        const float z = Random::Range(centre.z - half.z, centre.z + half.z);
        // Each axis is drawn on its own; equal minimum and maximum hold that axis fixed.
        const Vector3 rotation(Random::Range(rotationMin.x, rotationMax.x), Random::Range(rotationMin.y, rotationMax.y),
                               Random::Range(rotationMin.z, rotationMax.z));
        Vector3 scale;
        scale.x = Random::Range(scaleMin.x, scaleMax.x);
        if (preserveAspectRatio) {
            scale.y = scale.z = scale.x;
        } else {
            scale.y = Random::Range(scaleMin.y, scaleMax.y);
            scale.z = Random::Range(scaleMin.z, scaleMax.z);
        }
        DoSpawn({x, y, z}, rotation, scale, parent.Get());
    }
}

// The template index moves on before the null check, so an empty list entry costs its turn and
// logs an error, and the next sequential call goes on to the following entry. A failed call leaves
// spawnCount alone and raises no event.
void SpawnerOldSchool::DoSpawn(Vector3 worldPosition, Vector3 rotation, Vector3 scale, engine::Transform* spawnParent) {
    const auto count = static_cast<std::int32_t>(objectsToSpawn.size());
    const engine::SceneObject* original = nullptr;
    if (count > 0) {
        if (spawnOrder == SpawnOrder::Sequential) {
            // With three templates the index runs from -1 to 0, 1, 2 and back to 0. An index left
            // too high by a shortened list also restarts at 0.
            _objectToSpawnIndex = _objectToSpawnIndex + 1 >= count || _objectToSpawnIndex < 0 ? 0 : _objectToSpawnIndex + 1;
        } else {
            // The upper bound is left out, so the result is a valid index; the same template may
            // come twice in a row.
            _objectToSpawnIndex = Random::Range(0, count);
        }
        original = objectsToSpawn[static_cast<std::size_t>(_objectToSpawnIndex)].Get();
    }
    if (!original) {
        engine::Debug::LogError(Owner()->Name() + " is trying to spawn something that is null.", Owner());
        return;
    }
    // Made without a parent, so the position, turn and scale below are set free of spawnParent's
    // own transform. Attaching it first would let the parent's scale act on the local scale.
    engine::SceneObject* copy = engine::Instantiate(original, nullptr);
    engine::Transform* t = copy->GetTransform();
    t->SetPositionAndRotation(worldPosition, engine::Quaternion::Identity());
    // Raised before the event, so listeners see a count that includes this copy.
    ++spawnCount;
    t->SetEulerAngles(rotation);
    // Only ever switches the copy on; when the flag is off, the copy keeps the active state it was
    // created with.
    if (activateOnSpawn) copy->SetActive(true);
    t->SetLocalScale(scale);
    t->SetParent(spawnParent, true);
    ZestLib::EventExtensions::SafeInvoke(onObjectSpawned, copy);
}

// The edges count as outside: centre 10 and Void.x 2 reject x between 8 and 12 but accept 8 and 12
// themselves. A void of 0 on either axis therefore excludes nothing.
bool SpawnerOldSchool::PointInVoid(float x, float y) {
    // Run at each test, so a change to Void or to the spawner's scale at run time is taken into
    // account. This makes the test able to write to Void.
    SanitizeVoid();
    const Vector3 centre = Owner()->GetTransform()->Position();
    return centre.x - Void.x < x && x < centre.x + Void.x && centre.y - Void.y < y && y < centre.y + Void.y;
}

void SpawnerOldSchool::SanitizeVoid() {
    const Vector3 area = Owner()->GetTransform()->LocalScale();
    if (Void.x < 0 || Void.x > area.x || Void.y < 0 || Void.y > area.y) {
        engine::Debug::LogError(Owner()->Name() +
                                    "Spawner configured incorrectly. When using a Void on a Spawner the size of the void must be "
                                    "greater than 0 and less than the size of the Spawner.",
                                Owner());
        // Drops the sign, then caps at the area: with an area of 5, a Void.x of -3 becomes 3 and 8
        // becomes 5. The corrected value is stored, so the next test passes without logging again.
        Void = {std::min(std::abs(Void.x), area.x), std::min(std::abs(Void.y), area.y)};
    }
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::SpawnOrder) {
    using E = Tessel::Tidbits::SpawnOrder;
    // Names the two orders for lookup by name, with the same values as the enum.
    type.Enum("Random", E::Random).Enum("Sequential", E::Sequential);
}

ZS_REFLECT(Tessel::Tidbits::SpawnerOldSchool) {
    using T = Tessel::Tidbits::SpawnerOldSchool;
    // SpawnAtRandomPositions is registered once per overload, and the casts choose which one, as
    // the bare member address would be ambiguous.
    type.Base<engine::Behaviour>()
        .Field("spawnCount", &T::spawnCount)
        .Field("onObjectSpawned", &T::onObjectSpawned)
        .Field("parent", &T::parent)
        .Field("activateOnSpawn", &T::activateOnSpawn)
        .Field("spawnOrder", &T::spawnOrder)
        .Field("objectsToSpawn", &T::objectsToSpawn)
        .Field("predefinedSpawnPositions", &T::predefinedSpawnPositions)
        .Field("Void", &T::Void)
        .Field("rotationMin", &T::rotationMin)
        .Field("rotationMax", &T::rotationMax)
        .Field("scaleMin", &T::scaleMin)
        .Field("scaleMax", &T::scaleMax)
        .Field("preserveAspectRatio", &T::preserveAspectRatio)
        .Field("parentToPredefinedPositionParent", &T::parentToPredefinedPositionParent)
        .Field("_objectToSpawnIndex", &T::_objectToSpawnIndex)
        .Field("_predefinedPositionIndex", &T::_predefinedPositionIndex)
        .Field("drawVoidGizmo", &T::drawVoidGizmo)
        .Method("SpawnAtPredefinedPositions", &T::SpawnAtPredefinedPositions)
        .Method("SpawnAtRandomPositions", static_cast<void (T::*)()>(&T::SpawnAtRandomPositions))
        .Method("SpawnAtRandomPositions", static_cast<void (T::*)(std::int32_t)>(&T::SpawnAtRandomPositions))
        .Method("DoSpawn", &T::DoSpawn)
        .Method("PointInVoid", &T::PointInVoid)
        .Method("SanitizeVoid", &T::SanitizeVoid);
}
