/*
 * Start splits the sprite's colour into hue, saturation and value. Each Update rebuilds the colour
 * from a sine-driven hue and the two stored parts, so a colour set by other code after Start is
 * overwritten.
 */
#include "behaviours/animation/HueAnim.h"

#include "foundation/extensions/VectorExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace Tessel::Tidbits {

void HueAnim::Start() {
    _sprite = Owner()->GetComponent<engine::SpriteRenderer>();
    if (auto* sprite = _sprite.Get())
        engine::Color::RGBToHSV(sprite->GetColor(), _originalHue, _originalSaturation, _originalValue);
}

void HueAnim::Update() {
    auto* sprite = _sprite.Get();
    if (!sprite) return;
    const auto t = static_cast<float>(engine::Time::TimeSinceStart());
    // No phase is added, so objects with equal settings change together. A grey sprite has
    // saturation 0 and shows no change.
    const float hue = ZestLib::MathfExtensions::ConvertRange(std::sin(t * xSpeed), -1, 1, min, max);
    engine::Color c = engine::Color::HSVToRGB(hue, _originalSaturation, _originalValue);
    c.a = 1;
    sprite->SetColor(c);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::HueAnim) {
    using T = Tessel::Tidbits::HueAnim;
    type.Base<engine::Behaviour>().Field("min", &T::min).Field("max", &T::max).Field("xSpeed", &T::xSpeed);
}
