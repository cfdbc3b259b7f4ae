// The painting screens' swatch and background pickers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class SpriteRenderer;
class SceneObject;
} // namespace engine
class PaintingManager;

/// Replaces the scene's swatch by the course's when it is created.
class ColorSchemePicker : public engine::Behaviour {
public:
    static constexpr const char* kSwatchName = "K9-MWP Color Palette";

protected:
    void Awake() override;
};

/// Shows one of its backgrounds at random.
class ColorABookPageThemeManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SpriteRenderer>> themeBg;
    void SetRandomTheme();
};

/// Gives the background one of its sprites at random.
class ColorAndSayThemeManager : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> background;
    std::vector<std::shared_ptr<engine::Sprite>> backgrounds;
    // Kept for the scene.
    std::vector<engine::Color> borderColors;
    std::vector<engine::Ref<engine::SpriteRenderer>> borders;
    std::vector<engine::Ref<engine::SceneObject>> uiBorders;
    engine::Ref<PaintingManager> paintingManager;
    void SetRandomTheme();
};
