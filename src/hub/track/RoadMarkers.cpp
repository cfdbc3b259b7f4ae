/*
 * Registers two markers that add no data to their base.
 */
#include "hub/track/RoadMarkers.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(WhiteGround) { type.Base<engine::Behaviour>(); }
ZS_REFLECT(Road) { type.Base<engine::Behaviour>(); }
