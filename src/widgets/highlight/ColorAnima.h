// ColorAnima: pulses its object's sprite or vector image towards a colour and back, once or in a loop
// while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/SvgImage.h"

class ColorAnima : public engine::Behaviour {
public:
    engine::Color tweenColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    /// Pulse again for as long as the component is enabled.
    bool loop = true;
    /// Fade back to the starting colour after each pulse.
    bool back = true;
    /// Seconds to reach tweenColor; the way back takes half.
    static constexpr float _colorTime = 1;
    engine::Color _originColor = engine::Color::White();
    bool _tweening = false;
    /// Pulses finished since the component was enabled.
    int _loopNUm = 0;

protected:
    void Start() override;
    void OnEnable() override { _loopNUm = 0; }
    void Update() override;
    void OnDisable() override;

private:
    /// To tweenColor and (with back) to _originColor; the pulse that counts finishes it.
    template <class Target>
    void Pulse(Target* target, engine::TweenHandle& slot, bool counts);
    void Finish();
    void CancelTweens();

    engine::Ref<engine::SpriteRenderer> sprite_;
    engine::Ref<engine::SvgImage> image_;
    engine::TweenHandle spriteTween_, imageTween_, returnTween_;
};
