/*
 * Changes the look of the painting screens. One behaviour replaces the current swatch as it
 * awakes; the two theme managers pick a background at random when SetRandomTheme is called, one by
 * switching whole objects on and off, the other by giving a single renderer a new sprite. With
 * nothing to choose from, both log an error and leave the scene as it was.
 */
#include "reading/painting/PaintingThemes.h"

#include "reading/painting/PaintingManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/painting/Swatch.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

void ColorSchemePicker::Awake() {
    if (GetWorld()) GetWorld()->Subsystem<engine::CurrentSwatch>().Replace(kSwatchName);
}

void ColorABookPageThemeManager::SetRandomTheme() {
    if (themeBg.empty()) {
        engine::Debug::LogError("ColorABookPageThemeManager: there are no themes to choose from", this);
        return;
    }
    const int chosen = engine::Random::Range(0, static_cast<int>(themeBg.size()));
    // The loop visits the whole list so that a background shown earlier is switched off. With
    // three entries and 1 chosen, the owners of 0 and 2 go inactive and that of 1 active.
    for (int i = 0; i < static_cast<int>(themeBg.size()); ++i)
        if (themeBg[i]) themeBg[i]->Owner()->SetActive(i == chosen);
}

void ColorAndSayThemeManager::SetRandomTheme() {
    if (backgrounds.empty() || !background) {
        engine::Debug::LogError("ColorAndSayThemeManager: no background or no sprites to choose from", this);
        return;
    }
    // The index relies on Range leaving out its upper bound, since size() itself would be past the
    // end.
    background->SetSprite(backgrounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(backgrounds.size())))]);
}

ZS_REFLECT(ColorSchemePicker) { type.Base<engine::Behaviour>(); }

ZS_REFLECT(ColorABookPageThemeManager) {
    type.Base<engine::Behaviour>()
        .Field("themeBg", &ColorABookPageThemeManager::themeBg)
        .Method("SetRandomTheme", &ColorABookPageThemeManager::SetRandomTheme);
}

ZS_REFLECT(ColorAndSayThemeManager) {
    using T = ColorAndSayThemeManager;
    type.Base<engine::Behaviour>()
        .Field("background", &T::background)
        .Field("backgrounds", &T::backgrounds)
        .Field("borderColors", &T::borderColors)
        .Field("borders", &T::borders)
        .Field("uiBorders", &T::uiBorders)
        .Field("paintingManager", &T::paintingManager)
        .Method("SetRandomTheme", &T::SetRandomTheme);
}
