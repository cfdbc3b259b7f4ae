/*
 * Raises whichever of two events is selected at the time of the call, and leaves the selection as
 * it is unless a listener changes it.
 */
#include "behaviours/relays/EventSwitch.h"

#include "engine/reflect/Reflect.h"

namespace Tessel::Tidbits {

void EventSwitch::Fire() {
    // With the else, a listener of eventA that switches the selection to B does not also set off
    // eventB in the same call.
    if (selection == EventSelection::A) eventA.InvokeUnguarded();
    else if (selection == EventSelection::B) eventB.InvokeUnguarded();
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::EventSelection) {
    using S = Tessel::Tidbits::EventSelection;
    type.Enum("A", S::A).Enum("B", S::B);
}

ZS_REFLECT(Tessel::Tidbits::EventSwitch) {
    using S = Tessel::Tidbits::EventSwitch;
    type.Base<engine::Behaviour>()
        .Field("eventA", &S::eventA)
        .Field("eventB", &S::eventB)
        .Field("selection", &S::selection)
        .Method("SetToEventA", &S::SetToEventA)
        .Method("SetToEventB", &S::SetToEventB)
        .Method("Toggle", &S::Toggle)
        .Method("Fire", &S::Fire);
}
