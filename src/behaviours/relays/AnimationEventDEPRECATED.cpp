/*
 * Turns the index sent by an animation into a direct raise of the scene event in that slot.
 */
#include "behaviours/relays/AnimationEventDEPRECATED.h"

#include "engine/reflect/Reflect.h"

namespace Tessel::Tidbits {

void AnimationEventDEPRECATED::OnReachPointInAnimation(std::int32_t index) {
    // The sign is tested before the cast, because -1 would turn into a huge unsigned number.
    if (index < 0 || static_cast<std::size_t>(index) >= OnAnimate.size()) return;
    if (auto& e = OnAnimate[static_cast<std::size_t>(index)]) e->InvokeUnguarded();
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::AnimationEventDEPRECATED) {
    using A = Tessel::Tidbits::AnimationEventDEPRECATED;
    type.Base<engine::Behaviour>().Method("OnReachPointInAnimation", &A::OnReachPointInAnimation);
}
