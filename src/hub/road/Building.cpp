/*
 * Takes a building from set-up to its tap. Initialize gives it a name, a picture and a tappable
 * front, ShowHint starts the sparkles, and Clicked stops them and raises onClick once. When
 * ShowThumbnail finds no texture for a name, the spaced name goes on the backup text. Refresh
 * repeats just the picture and text step and leaves BuildingName as it was.
 */
#include "hub/road/Building.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/StringExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

bool Building::ShowThumbnail(const std::string& name) {
    auto texture = engine::Resources::Load<engine::Texture2D>(name);
    // Taken before the move below empties texture. It is true even without a mesh to show the
    // picture on.
    const bool found = texture != nullptr;
    if (engine::MeshRenderer* mesh = thumbnailMesh.Get(); mesh && found) mesh->GetMaterial()->SetMainTexture(std::move(texture));
    return found;
}

// A mesh on a switched-off object counts as not shown, and then no spaced name is written either.
bool Building::ThumbnailShown() const {
    const engine::MeshRenderer* mesh = thumbnailMesh.Get();
    return mesh && mesh->Owner()->ActiveInHierarchy();
}

void Building::Initialize(const std::string& name) {
    buildingName_ = name;
    // The sparkles are the hint: none before it is due, whatever the system does on waking.
    if (engine::ParticleSystem* sparkles = hintSparkles.Get()) sparkles->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    if (!ShowThumbnail(name) && ThumbnailShown())
        if (engine::TextMesh* text = textMeshBackup.Get()) text->SetText(ZestLib::StringExtensions::AddSpacing(name));
    if (ZestLib::Clickable* front = Clickable.Get()) {
        engine::Collider2D* collider = front->GetComponent<engine::Collider2D>();
        // An existing collider of any shape is kept and enabled; a polygon is added only when
        // there is none.
        if (!collider) collider = front->Owner()->AddComponent<engine::PolygonCollider2D>();
        collider->SetEnabled(true);
        front->SetEnabled(true);
    }
}

void Building::Refresh(const std::string& name) {
    const bool found = ShowThumbnail(name);
    // A found thumbnail clears the text, so a spaced name from an earlier call does not stay
    // beside the new picture.
    if (engine::TextMesh* text = textMeshBackup.Get())
        text->SetText(!found && ThumbnailShown() ? ZestLib::StringExtensions::AddSpacing(name) : std::string());
}

void Building::Clicked() {
    if (!_clicked && !onClick.Empty()) {
        // Set before raising, so a listener that leads back here cannot raise it twice. A tap
        // without listeners leaves it false, and a later tap can still count.
        _clicked = true;
        onClick.Raise();
    }
    if (engine::ParticleSystem* sparkles = hintSparkles.Get()) sparkles->Stop();
}

void Building::ShowHint() {
    if (engine::ParticleSystem* sparkles = hintSparkles.Get()) sparkles->Play();
}

bool Building::IsHintShowing() const {
    const engine::ParticleSystem* sparkles = hintSparkles.Get();
    return sparkles && sparkles->IsPlaying();
}

void Building::HandleCarArrival(engine::SceneObject* car) { ZestLib::EventExtensions::SafeInvoke(onCarArrival, car); }

ZS_REFLECT(Building) {
    using T = Building;
    type.Base<engine::Behaviour>()
        .Field("cameraZoomLevel", &T::cameraZoomLevel)
        .Field("Entrance", &T::Entrance)
        .Field("Exit", &T::Exit)
        .Field("LocationGluePoint", &T::LocationGluePoint)
        .Field("Clickable", &T::Clickable)
        .Field("thumbnailMesh", &T::thumbnailMesh)
        .Field("hintSparkles", &T::hintSparkles)
        .Field("textMeshBackup", &T::textMeshBackup)
        .Field("onCarArrival", &T::onCarArrival)
        .Property("BuildingName", &T::BuildingName)
        .Property("IsHintShowing", &T::IsHintShowing)
        .Method("Initialize", &T::Initialize)
        .Method("Refresh", &T::Refresh)
        .Method("Clicked", &T::Clicked)
        .Method("ShowHint", &T::ShowHint)
        .Method("HandleCarArrival", &T::HandleCarArrival);
}
