/*
 * Ages a notice on screen and fades it out. Initialize must run after bg and text are set, because
 * it writes the text and remembers the background's alpha; Update then derives each frame's alpha
 * from that remembered value and finally destroys the owner.
 */
#include "foundation/toasts/Toast.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace ZestLib {

void Toast::Initialize(float duration, std::string message) {
    _elapsed = 0;
    _duration = duration;
    if (auto* t = text.Get()) t->SetText(std::move(message));
    // Kept apart because ApplyAlpha overwrites the colour; scaling the current alpha instead would
    // compound the fade each frame.
    _initialBgAlpha = bg ? bg->GetColor().a : 1.0f;
}

void Toast::Update() {
    _elapsed += engine::Time::UnscaledDeltaTime();
    // A toast without a duration is over after its first frame.
    const float r = _duration > 0 ? _elapsed / _duration : (_elapsed > 0 ? 2.0f : 0.0f);
    // With a duration of 3, the factor is still 1 at 2 seconds, 0.5 at 2.5 and 0 at 3. Returning
    // here keeps the alpha from going negative.
    if (r > 1) {
        if (auto* world = GetWorld()) world->Destroy(Owner());
        return;
    }
    ApplyAlpha(std::min(3 * (1 - r), 1.0f) * _initialBgAlpha);
}

void Toast::ApplyAlpha(float alpha) {
    if (auto* t = text.Get()) t->SetColor(ColorWithAlpha(t->GetColor(), alpha));
    if (auto* b = bg.Get()) b->SetColor(ColorWithAlpha(b->GetColor(), alpha));
}

engine::Color Toast::ColorWithAlpha(engine::Color color, float alpha) {
    if (color.a == alpha) return color;
    color.a = alpha;
    return color;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::Toast) {
    using ZestLib::Toast;
    type.Base<engine::Behaviour>()
        .Field("bg", &Toast::bg)
        .Field("text", &Toast::text)
        .Method("Initialize", &Toast::Initialize);
}
