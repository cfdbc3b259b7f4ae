// Outline: looped lines along the paths of its object's 2D polygon collider (fitted to the sprite, or
// built by the object's CustomRegion), shown while the component is enabled, flashed or pulsed.
#pragma once

#include "widgets/highlight/Flash.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

#include <memory>
#include <vector>

class CustomRegion;

namespace ZestLib {

class Outline : public engine::Behaviour {
public:
    static constexpr const char* kMaterialName = "Outline";
    static constexpr const char* kLineName = "OutlineRenderer";

    /// The lines' width multiplier is lineWidth × 0.07.
    float lineWidth = 1;
    /// Added to the sprite's sorting order for the lines.
    int sortOrderOffset = 0;
    engine::Color highlightColor = kDefaultHighlightColor;
    engine::Ref<engine::SpriteRenderer> _sprite;
    engine::Ref<CustomRegion> _region;
    /// One line a collider path, built on first use.
    std::vector<engine::Ref<engine::LineRenderer>> outlines;
    bool _isFlashing = false;
    float _flashStartTime = 0;

    engine::Color transparentColor() const { return {highlightColor.r, highlightColor.g, highlightColor.b, 0}; }

    void StartOutline() { SetEnabled(true); }
    void StopOutline() { SetEnabled(false); }
    void StartFlashing();
    void StopFlashing();
    void Highlight() { SetLinesColor(highlightColor); }
    /// Shows the lines (also on a disabled component) and fades them out over 1 s.
    void PulseAndFade();
    void SetColor(engine::Color colour);
    void SetTemporaryColor(engine::Color colour) { SetLinesColor(colour); }
    void ConstructOutline();
    /// Lines from a fresh collider, hidden until the component is next enabled or pulsed.
    void ReconstructOutline();
    bool IsConstructed() const { return constructed_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { Configure(); }
    void Update() override;

private:
    void Configure();
    void ConfigureLine(engine::LineRenderer& line);
    void SetLinesColor(engine::Color colour);
    void SetLinesEnabled(bool on);

    bool constructed_ = false;
    std::shared_ptr<engine::Material> material_;
};

} // namespace ZestLib
