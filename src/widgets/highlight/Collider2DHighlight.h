// Collider2DHighlight: draws the polygon-collider paths of any target object as closed lines under it,
// copied from a template line, and removes them again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

#include <memory>

class Collider2DHighlight : public engine::Behaviour {
public:
    static constexpr const char* kTemplateName = "Line";
    static constexpr const char* kHighlightName = "Highlight";

    /// Start and end width of the lines.
    float lineWidth = 0;
    std::shared_ptr<engine::Material> material;
    int highlightSortOrder = 100;

    /// One closed line a path of the first polygon collider on target or below it; nothing without one.
    void CreateHighlight(engine::SceneObject* target);
    /// Destroys target's immediate children named "Highlight".
    void RemoveHighlight(engine::SceneObject* target);
    /// The template at the scene root, made when the component starts or on first need.
    engine::LineRenderer* Template();

protected:
    void Start() override { Template(); }
    void OnDestroy() override;

private:
    engine::Ref<engine::LineRenderer> template_;
};
