/*
 * Outlines a polygon collider on request by cloning a hidden-in-plain-sight template line and
 * giving the clone the collider's points. CreateHighlight parents one clone to the target for each
 * collider path. RemoveHighlight keeps no list and finds the clones again by name, so two creates
 * followed by one remove clear both sets. The template belongs to this component and goes with it,
 * while clones stay under their targets until removed.
 */
#include "widgets/highlight/Collider2DHighlight.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/Transform.h"
#include "foundation/extensions/SceneObjectExtensions.h"

#include <vector>

engine::LineRenderer* Collider2DHighlight::Template() {
    // Made on demand too, so a highlight asked for before this component started still draws.
    if (!template_) {
        engine::SceneObject* o = GetWorld()->CreateObject(kTemplateName);
        auto* line = o->AddComponent<engine::LineRenderer>();
        line->SetSharedMaterial(material);
        line->SetUseWorldSpace(false);
        line->SetStartColor(engine::Color::Magenta());
        line->SetEndColor(engine::Color::Magenta());
        line->SetStartWidth(lineWidth);
        line->SetEndWidth(lineWidth);
        template_ = line;
    }
    return template_.Get();
}

void Collider2DHighlight::CreateHighlight(engine::SceneObject* target) {
    if (!target) return;
    // Position and rotation below come from target itself, even when the collider found here sits
    // on a child.
    const auto* collider = target->GetComponentInChildren<engine::PolygonCollider2D>();
    if (!collider) return;
    engine::LineRenderer* original = Template();
    const engine::Transform* at = target->GetTransform();
    const engine::Vector3 position = at->Position();
    const engine::Quaternion rotation = at->Rotation();
    for (const auto& path : collider->Paths()) {
        engine::SceneObject* copy = engine::Instantiate(original->Owner(), target);
        copy->SetName(kHighlightName);
        copy->GetTransform()->SetPosition(position);
        // Set after parenting, because the line's points are in local space and follow this
        // transform.
        copy->GetTransform()->SetRotation(rotation);
        auto* line = copy->GetComponent<engine::LineRenderer>();
        // An empty path has no front() to close with. The clone still exists under the highlight
        // name, so RemoveHighlight clears it too.
        if (!line || path.empty()) continue;
        line->SetSortingOrder(highlightSortOrder);
        std::vector<engine::Vector3> points;
        // One extra slot for the repeated first point: a path of 4 corners gives 5 positions.
        points.reserve(path.size() + 1);
        for (const engine::Vector2& p : path) points.push_back({p.x, p.y, position.z});
        points.push_back(points.front()); // closes the line
        line->SetPositions(points);
    }
}

void Collider2DHighlight::RemoveHighlight(engine::SceneObject* target) {
    if (!target) return;
    for (engine::SceneObject* child : ZestLib::SceneObjectExtensions::FindChildrenWithName(target, kHighlightName))
        GetWorld()->Destroy(child);
}

void Collider2DHighlight::OnDestroy() {
    // The template is created without a parent, so destroying this component's object would not
    // take it along.
    if (template_) GetWorld()->Destroy(template_->Owner());
}

ZS_REFLECT(Collider2DHighlight) {
    using T = Collider2DHighlight;
    type.Base<engine::Behaviour>()
        .Field("lineWidth", &T::lineWidth)
        .Field("material", &T::material)
        .Field("highlightSortOrder", &T::highlightSortOrder)
        .Method("CreateHighlight", &T::CreateHighlight)
        .Method("RemoveHighlight", &T::RemoveHighlight);
}
