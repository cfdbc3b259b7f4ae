/*
 * Shows one letter in the style named by LetterStyle, as text on the given meshes or as a sprite
 * loaded by name. DoLetterSpriteCreation turns the style into a scale, an opacity and a choice of
 * dots, and BuildSprite applies them; an unknown style changes nothing. TweenHideAllLetterSprite
 * later hides the sprite and what hangs below it through their tweens.
 */
#include "reading/tracing/CreateLetterSprite.h"

#include "behaviours/tweens/TweenAlpha.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/image/Sprite.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/text/Font.h"
#include "engine/text/TextMesh.h"
#include "engine/transform/Transform.h"

namespace Tessel::Tidbits {

// Only the first byte counts, and only A to Z is upper case: a dotted "Bat" gives
// "DottedLine/Upper_B" and a regular "7" gives "Regular/Lower_7". An empty letter gives a name
// that ends at "Lower_".
std::string CreateLetterSprite::SpriteName(bool dotted, std::string_view letter) {
    const std::string c(letter.substr(0, letter.empty() ? 0 : 1));
    const bool upper = !c.empty() && c[0] >= 'A' && c[0] <= 'Z';
    return std::string(dotted ? "DottedLine/" : "Regular/") + (upper ? "Upper_" : "Lower_") + c;
}

void CreateLetterSprite::DoLetterSpriteCreation() {
    if (LetterStyle == JustText) {
        const std::string text = Letter.substr(0, Letter.empty() ? 0 : 1);
        for (const auto& ref : TextMeshes) {
            engine::TextMesh* mesh = ref.Get();
            if (!mesh) continue;
            mesh->SetFont(FontToUse);
            mesh->SetText(text);
            mesh->SetAnchor(engine::TextAnchor::MiddleCenter);
            mesh->SetAlignment(engine::TextAlignment::Center);
            mesh->SetCharacterSize(0.3f);
            mesh->SetFontSize(500);
        }
    } else if (LetterStyle == Regular) {
        BuildSprite(false, 1.5f, 1, false);
    } else if (LetterStyle == Transparent) {
        // The same sprite as Regular, in place and active but unseen at alpha 0.
        BuildSprite(false, 1.5f, 0, false);
    } else if (LetterStyle == DottedLine) {
        BuildSprite(true, 2.5f, 1, true);
    } else if (LetterStyle == DottedLineFade) {
        BuildSprite(true, 2.5f, 0.3f, true);
    }
}

void CreateLetterSprite::BuildSprite(bool dotted, float scale, float alpha, bool dots) {
    engine::SpriteRenderer* renderer = LetterSprite.Get();
    if (!renderer) return;
    const std::string name = SpriteName(dotted, Letter);
    auto sprite = engine::Resources::Load<engine::Sprite>(name);
    // A missing sprite does not stop the build: the renderer is given null, which replaces any
    // earlier letter's picture, and the dots are still placed.
    if (!sprite) engine::Debug::LogWarning("The letter sprite " + name + " is missing", this);
    renderer->SetSprite(std::move(sprite));
    renderer->SetEnabled(true);
    renderer->Owner()->SetActive(true);
    renderer->Owner()->GetTransform()->SetLocalScale({scale, scale, 1});
    // The colour is read back so that only its alpha changes and the tint is kept.
    engine::Color color = renderer->GetColor();
    color.a = alpha;
    renderer->SetColor(color);
    const engine::SceneObject* holder = StrokeHolder.Get();
    const engine::SceneObject* dot = DotSprite.Get();
    if (!dots || !holder || !dot) return;
    for (int i = 0; i < holder->ChildCount(); ++i) {
        const engine::SceneObject* stroke = holder->GetChild(i);
        if (stroke->ChildCount() == 0) continue;
        // The first and last children are the two ends of the stroke; a stroke of a single point
        // gets both dots on the same spot.
        for (const engine::SceneObject* end : {stroke->GetChild(0), stroke->GetChild(stroke->ChildCount() - 1)}) {
            engine::SceneObject* copy = engine::Instantiate(dot, renderer->Owner());
            // Set as a world position after the copy is under the letter and the letter is scaled.
            // Scaling afterwards would carry the dots away from the stroke ends.
            copy->GetTransform()->SetPosition(end->GetTransform()->Position());
        }
    }
}

void CreateLetterSprite::TweenHideAllLetterSprite() {
    engine::SpriteRenderer* renderer = LetterSprite.Get();
    if (!renderer) return;
    if (auto* own = renderer->Owner()->GetComponent<TweenAlpha>()) own->TweenToMin();
    // The dots from BuildSprite are children of the letter's object, so those that carry a
    // TweenAlpha are hidden with it.
    for (auto* tween : renderer->Owner()->GetComponentsInChildren<TweenAlpha>()) tween->TweenToMin();
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::CreateLetterSprite) {
    using T = Tessel::Tidbits::CreateLetterSprite;
    type.Base<engine::Behaviour>()
        .Field("LetterStyle", &T::LetterStyle)
        .Field("FontToUse", &T::FontToUse)
        .Field("Letter", &T::Letter)
        .Field("StrokeHolder", &T::StrokeHolder)
        .Field("DotSprite", &T::DotSprite)
        .Field("TextMeshes", &T::TextMeshes)
        .Field("LetterSprite", &T::LetterSprite)
        .Method("DoLetterSpriteCreation", &T::DoLetterSpriteCreation)
        .Method("TweenHideAllLetterSprite", &T::TweenHideAllLetterSprite);
}
