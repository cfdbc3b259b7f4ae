#include "widgets/highlight/ColorAnima.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

void ColorAnima::Start() {
    sprite_ = Owner()->GetComponent<engine::SpriteRenderer>();
    image_ = Owner()->GetComponent<engine::SvgImage>();
    if (sprite_)
        _originColor = sprite_->GetColor();
    else if (image_)
        _originColor = image_->GetColor();
}

template <class Target>
void ColorAnima::Pulse(Target* target, engine::TweenHandle& slot, bool counts) {
    engine::Ref<Target> ref(target);
    auto set = [ref](engine::Color c) {
        if (Target* t = ref.Get()) t->SetColor(c);
    };
    auto& runner = engine::TweenRunner::Of(*GetWorld());
    slot = runner.ValueColor(target->GetColor(), tweenColor, _colorTime, set, this);
    slot.OnComplete([this, set, &slot, counts] {
        if (!back) {
            if (counts) Finish();
            return;
        }
        slot = engine::TweenRunner::Of(*GetWorld()).ValueColor(tweenColor, _originColor, _colorTime / 2, set, this);
        if (counts) slot.OnComplete([this] { Finish(); });
    });
}

void ColorAnima::Finish() {
    _tweening = false;
    ++_loopNUm;
}

void ColorAnima::Update() {
    if (_tweening || (_loopNUm > 0 && !loop)) return;
    if (!sprite_ && !image_) return;
    // The fade back after a disable must not fight the new pulse.
    returnTween_.Cancel();
    _tweening = true;
    if (sprite_) Pulse(sprite_.Get(), spriteTween_, true);
    if (image_) Pulse(image_.Get(), imageTween_, !sprite_);
}

void ColorAnima::CancelTweens() {
    engine::TweenRunner::Of(*GetWorld()).CancelAll(Owner());
    spriteTween_.Cancel();
    imageTween_.Cancel();
}

void ColorAnima::OnDisable() {
    if (!sprite_ && !image_) return;
    if (_tweening) {
        CancelTweens();
        _tweening = false;
    }
    auto& runner = engine::TweenRunner::Of(*GetWorld());
    if (image_) {
        engine::Ref<engine::SvgImage> ref = image_;
        returnTween_ = runner.ValueColor(image_->GetColor(), _originColor, _colorTime, [ref](engine::Color c) {
            if (auto* t = ref.Get()) t->SetColor(c);
        }, this);
    } else {
        engine::Ref<engine::SpriteRenderer> ref = sprite_;
        returnTween_ = runner.ValueColor(sprite_->GetColor(), _originColor, _colorTime, [ref](engine::Color c) {
            if (auto* t = ref.Get()) t->SetColor(c);
        }, this);
    }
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
