// Building: a lesson building on the road: where the car stops and leaves, its tappable front with the
// lesson's thumbnail (or its spaced name), and the sparkles that hint at a tap.
#pragma once

#include "foundation/events/EventKinds.h"
#include "widgets/clickables/Clickable.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

#include <string>

class Building : public engine::Behaviour {
public:
    /// The zoom camera's size while the car stands here.
    float cameraZoomLevel = 1;
    engine::Ref<engine::Transform> Entrance, Exit, LocationGluePoint;
    /// The tappable part; the scene delivers its tap to Clicked.
    engine::Ref<ZestLib::Clickable> Clickable;
    engine::Ref<engine::MeshRenderer> thumbnailMesh;
    engine::Ref<engine::ParticleSystem> hintSparkles;
    engine::Ref<engine::TextMesh> textMeshBackup;
    /// With the car's object.
    ZestLib::SceneObjectEvent onCarArrival;
    /// The first tap while someone listens.
    engine::Event<> onClick;

    const std::string& BuildingName() const { return buildingName_; }
    bool IsClicked() const { return _clicked; }

    /// Takes the name, shows its thumbnail (else the spaced name) and makes the front tappable.
    void Initialize(const std::string& name);
    /// Shows the thumbnail of another name, else its spaced name.
    void Refresh(const std::string& name);
    /// Raises onClick on the first call that has a listener; every call stops the hint.
    void Clicked();
    void ShowHint();
    bool IsHintShowing() const;
    void HandleCarArrival(engine::SceneObject* car);

private:
    /// Whether the texture of the name was found.
    bool ShowThumbnail(const std::string& name);
    bool ThumbnailShown() const;

    bool _clicked = false;
    std::string buildingName_;
};
