/*
 * Start caches the owner's sprite renderer and draws a random phase. Each Update maps a sine of
 * the scene time from -1..1 to min..max and writes it as the alpha, leaving red, green and blue
 * alone.
 */
#include "behaviours/animation/AlphaAnim.h"

#include "foundation/extensions/VectorExtensions.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace Tessel::Tidbits {

void AlphaAnim::Start() {
    _sprite = Owner()->GetComponent<engine::SpriteRenderer>();
    // The random phase keeps objects with equal settings from pulsing in step.
    _offset = engine::Random::Range(0.0f, 10.0f);
}

void AlphaAnim::Update() {
    auto* sprite = _sprite.Get();
    if (!sprite) return;
    const auto t = static_cast<float>(engine::Time::TimeSinceStart());
    engine::Color c = sprite->GetColor();
    c.a = ZestLib::MathfExtensions::ConvertRange(std::sin(t * xSpeed + _offset), -1, 1, min, max);
    sprite->SetColor(c);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::AlphaAnim) {
    using T = Tessel::Tidbits::AlphaAnim;
    type.Base<engine::Behaviour>().Field("min", &T::min).Field("max", &T::max).Field("xSpeed", &T::xSpeed);
}
