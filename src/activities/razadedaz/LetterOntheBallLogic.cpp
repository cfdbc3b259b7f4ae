/*
 * Gives one letter its highlight, sound and bee target, for use by a controller that holds the
 * letters of a word. The methods keep no state of their own and act directly on the referenced
 * components. BeePoint is the shared source of the bee's position, both for the tween here and for
 * callers that plan longer flights.
 */
#include "activities/razadedaz/LetterOntheBallLogic.h"

#include "behaviours/setters/ColorSetter.h"
#include "behaviours/tweens/TweenToPoint.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/transform/Transform.h"

void LetterOntheBallLogic::MakeLetterHighlight() {
    if (auto* setter = LetterColorSetter.Get()) setter->SetColor(HighlightCollor.Get());
    else engine::Debug::LogWarning("LetterOntheBallLogic: no LetterColorSetter to highlight with", this);
}

void LetterOntheBallLogic::MakeLetterUnhighlight() {
    // Uses a colour name, so going back to black needs no holder. A missing setter is passed over
    // without a warning.
    if (auto* setter = LetterColorSetter.Get()) setter->SetColor(std::string("black"));
}

void LetterOntheBallLogic::PlayLetterAudio() {
    if (auto* audio = LetterAudio.Get()) audio->Play();
}

void LetterOntheBallLogic::MakeBuzzTweenToLetter(Tessel::Tidbits::TweenToPoint* buzzTween) {
    if (!buzzTween) return;
    // The end point must be set before the tween is started; its start point is left as it is.
    buzzTween->endPoint = BeePoint();
    buzzTween->TweenToEndPoint();
}

engine::Bounds LetterOntheBallLogic::GetBounds() const {
    const auto* text = LetterText.Get();
    return text ? text->WorldBounds() : engine::Bounds();
}

engine::Vector3 LetterOntheBallLogic::BeePoint() const {
    // Local coordinates are used, and depth is dropped. A letter at local (1.2, 0.5, 3) gives (7,
    // 0.5, 0).
    const engine::Vector3 p = Owner()->GetTransform()->LocalPosition();
    return {p.x + kBeeOffsetX, p.y, 0};
}

ZS_REFLECT(LetterOntheBallLogic) {
    using T = LetterOntheBallLogic;
    type.Base<engine::Behaviour>()
        .Field("LetterAudio", &T::LetterAudio)
        .Field("LetterColorSetter", &T::LetterColorSetter)
        .Field("HighlightCollor", &T::HighlightCollor)
        .Field("LetterText", &T::LetterText)
        .Method("MakeLetterHighlight", &T::MakeLetterHighlight)
        .Method("MakeLetterUnhighlight", &T::MakeLetterUnhighlight)
        .Method("PlayLetterAudio", &T::PlayLetterAudio)
        .Method("MakeBuzzTweenToLetter", &T::MakeBuzzTweenToLetter);
}
