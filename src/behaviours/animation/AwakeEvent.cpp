#include "behaviours/animation/AwakeEvent.h"

#include "engine/reflect/Reflect.h"

namespace Tessel::Tidbits {

// Unguarded: a listener's exception goes to the engine's own handling of Awake.
void AwakeEvent::Awake() { onAwake.InvokeUnguarded(); }

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::AwakeEvent) {
    type.Base<engine::Behaviour>().Field("onAwake", &Tessel::Tidbits::AwakeEvent::onAwake);
}
