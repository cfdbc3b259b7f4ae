/*
 * Switches two separately filled lists together: a fade-out enables the animators and plays their
 * fade state, while showing whitens the sprites and stops the animators. References that yield
 * nothing are skipped.
 */
#include "activities/missionpreposition/Marker.h"

#include "engine/animation/Animator.h"
#include "engine/math/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

void Marker::MarkersFadeOut() {
    for (auto& ref : MarkerFadeOut)
        if (auto* animator = ref.Get()) {
            // Enabled before Play, because MarkersShown leaves these animators disabled.
            animator->SetEnabled(true);
            animator->Play(kFadeOutState);
        }
}

void Marker::MarkersShown() {
    for (auto& ref : Markers)
        if (auto* sprite = ref.Get()) sprite->SetColor(engine::Color::White());
    // Turned off so that a fade cannot keep driving markers that were just made white.
    for (auto& ref : MarkerFadeOut)
        if (auto* animator = ref.Get()) animator->SetEnabled(false);
}

ZS_REFLECT(Marker) {
    type.Base<engine::Behaviour>()
        .Field("Markers", &Marker::Markers)
        .Field("MarkerFadeOut", &Marker::MarkerFadeOut)
        .Method("MarkersFadeOut", &Marker::MarkersFadeOut)
        .Method("MarkersShown", &Marker::MarkersShown);
}
