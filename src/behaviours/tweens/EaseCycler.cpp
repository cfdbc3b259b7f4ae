/*
 * Steps a tween's ease by number and writes the ease's name to a label, once at start and after
 * each step.
 */
#include "behaviours/tweens/EaseCycler.h"

#include "engine/reflect/Reflect.h"
#include "engine/text/Text.h"

#include <string>

namespace Tessel::Tidbits {

void EaseCycler::Next() {
    TweenToPoint* t = tween.Get();
    if (!t) return;
    const int current = static_cast<int>(t->tweenType);
    // 5 gives 5 % 37 + 1 = 6, and 37 gives 0 + 1 = 1. An ease without a name restarts at 1.
    t->tweenType = static_cast<engine::TweenEase>(engine::IsNamedEase(t->tweenType) ? current % 37 + 1 : 1);
    Show();
}

void EaseCycler::Show() {
    TweenToPoint* t = tween.Get();
    if (auto* text = label.Get(); text && t) text->SetText(std::string(engine::TweenEaseName(t->tweenType)));
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::EaseCycler) {
    using T = Tessel::Tidbits::EaseCycler;
    type.Base<engine::Behaviour>().Field("tween", &T::tween).Field("label", &T::label).Method("Next", &T::Next);
}
