/*
 * Registers the marker with reflection under its engine base, nothing more.
 */
#include "activities/wormholes/WormHolesInitializer.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(WormHolesInitializer) { type.Base<engine::Behaviour>(); }
