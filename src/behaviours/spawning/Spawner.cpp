/*
 * Makes copies below the spawner and then moves them to the spawn position. Spawn copies a live
 * template object and reports it through OnSpawn, while SpawnFromResource builds one from a JSON
 * document and raises no event. Both clear the spawner's children first when singleton is set, and
 * share SpawnPosition for the place.
 */
#include "behaviours/spawning/Spawner.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/helpers/Guid.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneSource.h"
#include "engine/transform/Transform.h"

namespace ZestLib {

namespace {

/// The first root of a template resource built under parent, or null when the resource is missing or
/// is not a scene-object document (no message either way: callers treat both as nothing to spawn).
engine::SceneObject* BuildTemplateResource(engine::World& world, const std::string& name, engine::SceneObject* parent) {
    if (!engine::scene::IsSafeName(name)) return nullptr;
    const auto text = engine::scene::ReadTemplateText(name);
    if (!text) return nullptr;
    // With exceptions off, text that does not parse gives a value that is no object, so the next
    // check ends the call.
    const engine::Json doc = engine::Json::parse(text->begin(), text->end(), nullptr, false);
    if (!doc.is_object()) return nullptr;
    const auto objects = doc.find("objects");
    // Checked before loading, so a document without objects never reaches LoadDocument.
    if (objects == doc.end() || !objects->is_array() || objects->empty()) return nullptr;
    const auto report = engine::scene::LoadDocument(world, doc, "Resources/" + name + ".json", parent);
    if (report.roots.empty()) return nullptr;
    engine::SceneObject* root = report.roots.front();
    // Marks the root as a copy: Rock becomes Rock(Clone).
    root->SetName(root->Name() + "(Clone)");
    return root;
}

} // namespace

engine::Vector3 Spawner::SpawnPosition() const {
    // The offset is added in world axes, so the spawner's rotation and scale do not bend it: a
    // spawner at (1, 2, 0) with position (0, 3, 0) gives (1, 5, 0).
    return spawnPositionIsRelative ? Owner()->GetTransform()->Position() + position : position;
}

void Spawner::Spawn() {
    // Comes before the template check, so with singleton set even a call that fails for want of a
    // template empties the spawner.
    if (singleton) Clear();
    const engine::SceneObject* original = template_.Get();
    if (!original) {
        engine::Debug::LogError(TransformExtensions::GetFullPath(Owner()) + " was told to Spawn(), but the template is null.", Owner());
        return;
    }
    // Built under the spawner the copy already carries the template's local rotation; only the place moves.
    engine::SceneObject* copy = engine::Instantiate(original, Owner());
    copy->GetTransform()->SetPosition(SpawnPosition());
    if (appendGuid) copy->SetName(copy->Name() + " - " + GuidUtility::NewGuid().ToString());
    if (!parentToSpawner) copy->GetTransform()->SetParent(nullptr, true);
    // Raised last, so listeners meet the copy with its final name, place and parent.
    EventExtensions::SafeInvoke(OnSpawn, copy);
}

void Spawner::SpawnFromResource(const std::string& resourceName) {
    // The old children go even if the resource then turns out to be missing.
    if (singleton) Clear();
    if (engine::SceneObject* copy = BuildTemplateResource(*GetWorld(), resourceName, Owner()))
        copy->GetTransform()->SetPosition(SpawnPosition());
}

// Takes all children, including ones this spawner did not make.
void Spawner::Clear() { TransformExtensions::DestroyChildren(Owner()); }

} // namespace ZestLib

ZS_REFLECT(ZestLib::Spawner) {
    using T = ZestLib::Spawner;
    // The registered name has no underscore; the member needs one because template is a C++
    // keyword.
    type.Base<engine::Behaviour>()
        .Field("template", &T::template_)
        .Field("position", &T::position)
        .Field("spawnPositionIsRelative", &T::spawnPositionIsRelative)
        .Field("appendGuid", &T::appendGuid)
        .Field("singleton", &T::singleton)
        .Field("parentToSpawner", &T::parentToSpawner)
        .Field("OnSpawn", &T::OnSpawn)
        .Property("SpawnPosition", &T::SpawnPosition)
        .Method("Spawn", &T::Spawn)
        .Method("SpawnFromResource", &T::SpawnFromResource)
        .Method("Clear", &T::Clear);
}
