/*
 * Dresses one sticker as the noun that was spoken. The pictures and their colliders are swapped
 * first, then the highlight is rebuilt around the result, then the sounds are set, and only after
 * that is the sticker activated and raised. Each part looked up on the sticker is optional, and a
 * sticker that lacks one skips that step. Apply reports false only when there is no target.
 */
#include "activities/razedovedavi/VoiceCommandNoun.h"

#include "activities/razedovedavi/VoiceCommandFlagBase.h"

#include "widgets/highlight/Collider2DHighlight.h"

#include "behaviours/children/BringToFront.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/image/Sprite.h"
#include "engine/physics/Colliders2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

namespace {

// The old collider goes at once, so the new one is shaped to the new picture and not merged with it.
void ShowPicture(engine::SpriteRenderer& renderer, const std::shared_ptr<engine::Sprite>& sprite) {
    // The collider is swapped on the renderer's own object, which may be a child of the sticker,
    // so picture and collider share one transform.
    engine::SceneObject* holder = renderer.Owner();
    if (auto* old = holder->GetComponent<engine::PolygonCollider2D>()) renderer.GetWorld()->DestroyImmediate(old);
    renderer.SetSprite(sprite);
    holder->AddComponent<engine::PolygonCollider2D>();
}

} // namespace

bool VoiceCommandNoun::Apply(engine::SceneObject* target, const SpeechContext*) {
    if (!target) return false;
    if (background)
        if (auto* renderer = target->GetComponentInChildren<engine::SpriteRenderer>(true)) ShowPicture(*renderer, background);
    if (foreground)
        if (auto* front = target->Find("Foreground"))
            if (auto* renderer = front->GetComponentInChildren<engine::SpriteRenderer>(true)) ShowPicture(*renderer, foreground);
    // This has to follow both picture swaps, since they replace the colliders. A sticker that had
    // no highlight gets none here.
    if (auto* highlight = target->Find(Collider2DHighlight::kHighlightName)) {
        GetWorld()->DestroyImmediate(highlight);
        if (auto* drawer = GetWorld()->FindObjectOfType<Collider2DHighlight>()) drawer->CreateHighlight(target);
    }
    if (auto* voice = target->GetComponentInChildren<engine::AudioSource>(true)) {
        // An empty or unacceptable name leaves clip null, and SetClip runs all the same, so the
        // sound of an earlier noun does not stay on the sticker.
        std::shared_ptr<engine::AudioClip> clip;
        if (!soundResource.empty() && engine::Resources::IsAcceptableName(soundResource))
            clip = engine::Resources::Load<engine::AudioClip>(soundResource);
        voice->SetClip(std::move(clip));
    }
    if (auto* sfx = target->Find("Sfx"))
        if (auto* source = sfx->GetComponentInChildren<engine::AudioSource>(true)) {
            source->SetClip(soundEffect);
            source->Play();
        }
    target->SetActive(true);
    if (auto* front = target->GetComponent<BringToFront>()) front->ToFront();
    if (auto* flag = target->GetComponentInChildren<NounFlag>(true)) flag->SetMet();
    return true;
}

ZS_REFLECT(VoiceCommandNoun) {
    using T = VoiceCommandNoun;
    type.Base<VoiceCommand>()
        .Field("background", &T::background)
        .Field("foreground", &T::foreground)
        .Field("soundResource", &T::soundResource)
        .Field("soundEffect", &T::soundEffect);
}
