/*
 * Draws an object's outline as child line renderers, one for each path of its polygon collider,
 * and animates their colour and visibility. The lines are built lazily: SetLinesColor and
 * SetLinesEnabled call ConstructOutline first, so callers need no setup step. Flashing is computed
 * in Update and needs the component enabled, whereas a pulse is a tween that hides the lines when
 * it ends. ReconstructOutline is the way to pick up a changed shape, because ConstructOutline does
 * nothing once it has run.
 */
#include "widgets/highlight/Outline.h"

#include "widgets/shapes/CustomRegion.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenRunner.h"
#include "foundation/extensions/ColliderExtensions.h"
#include "foundation/extensions/VectorExtensions.h"

namespace ZestLib {

void Outline::ConstructOutline() {
    if (constructed_) return;
    // Set before the work starts, so a run that finds no collider is not repeated by later colour
    // or enable calls. Only ReconstructOutline clears it.
    constructed_ = true;
    outlines.clear();
    // A region's collider is its curve: when it is missing the region builds it again, not the sprite.
    if (!Owner()->GetComponent<engine::PolygonCollider2D>())
        if (auto* region = Owner()->GetComponent<CustomRegion>()) region->Refresh();
    engine::PolygonCollider2D* collider = BehaviourExtensions::GetOrAddPolygonCollider2D(*this);
    if (!collider) return;
    if (!material_) material_ = engine::Resources::Load<engine::Material>(kMaterialName);
    for (const auto& path : PolygonCollider2DExtensions::GetAllPoints(*collider)) {
        const std::vector<engine::Vector3> points = Vector2Extensions::ToList3D(path);
        engine::SceneObject* o = GetWorld()->CreateObject(kLineName, Owner());
        auto* line = o->AddComponent<engine::LineRenderer>();
        outlines.emplace_back(line);
        line->SetUseWorldSpace(false);
        line->SetSharedMaterial(material_);
        line->SetShadowCasting(false);
        line->SetReceiveShadows(false);
        line->SetLoop(true);
        line->SetStartColor(highlightColor);
        line->SetEndColor(highlightColor);
        // New lines start hidden. SetLinesEnabled shows them, from OnEnable or PulseAndFade.
        line->SetEnabled(false);
        line->SetPositions(points);
        Configure();
    }
}

// The old collider goes first so that ConstructOutline gets a new one instead of reusing the old
// shape. Clearing constructed_ is needed too, or that call would return at once.
void Outline::ReconstructOutline() {
    BehaviourExtensions::DestroyPolygonCollider2D(*this);
    if (constructed_) {
        for (auto& line : outlines)
            if (line) GetWorld()->DestroyImmediate(line->Owner());
        outlines.clear();
        constructed_ = false;
    }
    ConstructOutline();
}

void Outline::Configure() {
    for (auto& ref : outlines)
        if (engine::LineRenderer* line = ref.Get()) ConfigureLine(*line);
}

void Outline::ConfigureLine(engine::LineRenderer& line) {
    // Looked up again on later calls for as long as neither component has been found.
    if (!_sprite && !_region) {
        _sprite = Owner()->GetComponent<engine::SpriteRenderer>();
        _region = Owner()->GetComponent<CustomRegion>();
    }
    // A sprite with order 10 and an offset of 1 puts the line at 11. A region uses the offset
    // alone, and with neither component the order is left as it is.
    if (_sprite)
        line.SetSortingOrder(_sprite->SortingOrder() + sortOrderOffset);
    else if (_region)
        line.SetSortingOrder(sortOrderOffset);
    // A lineWidth of 2 gives a multiplier of 0.14.
    line.SetWidthMultiplier(lineWidth * 0.07f);
}

// Changes the lines only and leaves highlightColor alone, so flashes and fades can pass through
// other colours and still know where to return. SetColor stores the colour as well.
void Outline::SetLinesColor(engine::Color colour) {
    ConstructOutline();
    for (auto& ref : outlines)
        if (engine::LineRenderer* line = ref.Get()) {
            line->SetStartColor(colour);
            line->SetEndColor(colour);
        }
}

void Outline::SetLinesEnabled(bool on) {
    ConstructOutline();
    for (auto& ref : outlines)
        if (engine::LineRenderer* line = ref.Get()) line->SetEnabled(on);
}

void Outline::SetColor(engine::Color colour) {
    highlightColor = colour;
    SetLinesColor(colour);
}

void Outline::StartFlashing() {
    // Update has to run for the flash to move, so the component is switched on first.
    SetEnabled(true);
    _isFlashing = true;
    _flashStartTime = static_cast<float>(engine::Time::TimeSinceStart());
}

void Outline::StopFlashing() {
    _isFlashing = false;
    // The lines become transparent but stay enabled. A later SetColor makes them visible again
    // without another enable.
    SetLinesColor(transparentColor());
}

void Outline::Update() {
    // Repeated here so that changes to lineWidth, sortOrderOffset or the sprite's sorting order
    // reach existing lines.
    Configure();
    if (!_isFlashing) return;
    const float w = FlashWeight(engine::Time::TimeSinceStart() - _flashStartTime);
    SetLinesColor(engine::Color::Lerp(highlightColor, transparentColor(), w));
}

void Outline::PulseAndFade() {
    Configure();
    // Resets lines that an earlier flash or fade left transparent, before they are shown.
    SetColor(highlightColor);
    SetLinesEnabled(true);
    auto& runner = engine::TweenRunner::Of(*GetWorld());
    runner.ValueColor(highlightColor, transparentColor(), 1.0f, [this](engine::Color c) { SetLinesColor(c); }, this)
        .OnComplete([this] {
            // Hidden before the colour is put back, so the full highlight does not reappear at the
            // end of the fade. The next enable then shows the lines in highlightColor.
            SetLinesEnabled(false);
            SetLinesColor(highlightColor);
        });
}

void Outline::OnEnable() { SetLinesEnabled(true); }

// Walks the existing lines directly, because SetLinesEnabled would construct the outline if it had
// not been built yet, even while the object is being torn down.
void Outline::OnDisable() {
    // Lines already gone with the object need no hiding.
    for (auto& ref : outlines)
        if (engine::LineRenderer* line = ref.Get()) line->SetEnabled(false);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::Outline) {
    using T = ZestLib::Outline;
    type.Base<engine::Behaviour>()
        .Field("lineWidth", &T::lineWidth)
        .Field("sortOrderOffset", &T::sortOrderOffset)
        .Field("highlightColor", &T::highlightColor)
        .Field("_isFlashing", &T::_isFlashing)
        .Field("_flashStartTime", &T::_flashStartTime)
        .Property("transparentColor", &T::transparentColor)
        .Method("StartOutline", &T::StartOutline)
        .Method("StopOutline", &T::StopOutline)
        .Method("StartFlashing", &T::StartFlashing)
        .Method("StopFlashing", &T::StopFlashing)
        .Method("Highlight", &T::Highlight)
        .Method("PulseAndFade", &T::PulseAndFade)
        .Method("SetColor", &T::SetColor)
        .Method("SetTemporaryColor", &T::SetTemporaryColor)
        .Method("ConstructOutline", &T::ConstructOutline)
        .Method("ReconstructOutline", &T::ReconstructOutline);
}
