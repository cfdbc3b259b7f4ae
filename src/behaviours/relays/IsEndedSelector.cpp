/*
 * Registers the flag for reflection through its getter.
 */
#include "behaviours/relays/IsEndedSelector.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(IsEndedSelector) { type.Base<engine::Behaviour>().Property("IsEnded", &IsEndedSelector::IsEnded); }
