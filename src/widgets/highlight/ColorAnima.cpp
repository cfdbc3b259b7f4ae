/*
 * Drives a repeating colour pulse from Update, using tweens whose completion callbacks advance the
 * state. _tweening blocks Update while a pulse runs, and Finish clears it and counts the pulse,
 * which lets the next frame start another one or stop. Disabling cuts the pulse short and starts a
 * separate fade to the colour that Start recorded.
 */
#include "widgets/highlight/ColorAnima.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

// The sprite wins when both components exist, so _originColor is then the sprite's colour and the
// image fades back to that one as well.
void ColorAnima::Start() {
    sprite_ = Owner()->GetComponent<engine::SpriteRenderer>();
    image_ = Owner()->GetComponent<engine::SvgImage>();
    if (sprite_)
        _originColor = sprite_->GetColor();
    else if (image_)
        _originColor = image_->GetColor();
}

namespace {

// The target's colour tweened; it stops with the guard and leaves a freed target alone.
template <class Target>
engine::TweenHandle TweenColor(engine::World& world, Target* target, engine::Color from, engine::Color to, float seconds,
                               const engine::Object* guard) {
    engine::Ref<Target> ref(target);
    return engine::TweenRunner::Of(world).ValueColor(from, to, seconds, [ref](engine::Color c) {
        if (Target* t = ref.Get()) t->SetColor(c);
    }, guard);
}

} // namespace

template <class Target>
void ColorAnima::Pulse(Target* target, engine::TweenHandle& slot, bool counts) {
    // Starts from the colour shown now, so a pulse that interrupts a fade does not jump. The
    // callback below holds slot by reference, so slot must be a member that lives as long as this
    // component.
    slot = TweenColor(*GetWorld(), target, target->GetColor(), tweenColor, _colorTime, this);
    slot.OnComplete([this, ref = engine::Ref<Target>(target), &slot, counts] {
        // A target freed during the pulse still has to finish it, or _tweening would stay true and
        // Update would never pulse again.
        if (!back || !ref) {
            if (counts) Finish();
            return;
        }
        // With back set, a full pulse takes 1 s out and 0.5 s home, and it counts only once the
        // way home is done.
        slot = TweenColor(*GetWorld(), ref.Get(), tweenColor, _originColor, _colorTime / 2, this);
        if (counts) slot.OnComplete([this] { Finish(); });
    });
}

void ColorAnima::Finish() {
    _tweening = false;
    ++_loopNUm;
}

void ColorAnima::Update() {
    // With loop off, the first Finish makes _loopNUm 1 and this holds until OnEnable sets it back
    // to 0.
    if (_tweening || (_loopNUm > 0 && !loop)) return;
    if (!sprite_ && !image_) return;
    // The fade back after a disable must not fight the new pulse.
    returnTween_.Cancel();
    _tweening = true;
    if (sprite_) Pulse(sprite_.Get(), spriteTween_, true);
    // Just one of the two pulses counts: the image's only when there is no sprite. Otherwise one
    // round would add 2 to _loopNUm.
    if (image_) Pulse(image_.Get(), imageTween_, !sprite_);
}

void ColorAnima::CancelTweens() {
    engine::TweenRunner::Of(*GetWorld()).CancelAll(Owner());
    spriteTween_.Cancel();
    imageTween_.Cancel();
}

void ColorAnima::OnDisable() {
    if (!sprite_ && !image_) return;
    // The running pulse is cancelled before the return fade starts, since both write the same
    // colour. Clearing _tweening lets Update pulse again after the next enable.
    if (_tweening) {
        CancelTweens();
        _tweening = false;
    }
    if (image_)
        returnTween_ = TweenColor(*GetWorld(), image_.Get(), image_->GetColor(), _originColor, _colorTime, this);
    else
        returnTween_ = TweenColor(*GetWorld(), sprite_.Get(), sprite_->GetColor(), _originColor, _colorTime, this);
}

ZS_REFLECT(ColorAnima) {
    using T = ColorAnima;
    type.Base<engine::Behaviour>()
        .Field("tweenColor", &T::tweenColor)
        .Field("loop", &T::loop)
        .Field("back", &T::back)
        .Field("_originColor", &T::_originColor)
        .Field("_tweening", &T::_tweening)
        .Field("_loopNUm", &T::_loopNUm);
}
