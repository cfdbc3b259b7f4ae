// LetterOntheBallLogic: one letter of the bee word game: its colour, its sound and the point the bee flies to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"

namespace engine {
class AudioSource;
class Renderer;
} // namespace engine

namespace Tessel::Tidbits {
class ColorHolder;
class ColorSetter;
class TweenToPoint;
} // namespace Tessel::Tidbits

class LetterOntheBallLogic : public engine::Behaviour {
public:
    /// The bee flies this far to the right of a letter's local x (its tween parent sits that far to the left).
    static constexpr float kBeeOffsetX = 5.8f;

    engine::Ref<engine::AudioSource> LetterAudio;
    engine::Ref<Tessel::Tidbits::ColorSetter> LetterColorSetter;
    /// Keep it off the setter's own object: the setter writes the colour it sets into a holder beside it.
    engine::Ref<Tessel::Tidbits::ColorHolder> HighlightCollor;
    engine::Ref<engine::Renderer> LetterText;

    void MakeLetterHighlight();
    void MakeLetterUnhighlight();
    void PlayLetterAudio();
    void MakeBuzzTweenToLetter(Tessel::Tidbits::TweenToPoint* buzzTween);
    /// World bounds of the letter's drawing; empty without one.
    engine::Bounds GetBounds() const;

    /// (local x + kBeeOffsetX, local y, 0).
    engine::Vector3 BeePoint() const;
};
