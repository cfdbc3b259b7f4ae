/*
 * Registers a marker that adds no data to its base.
 */
#include "hub/track/GluePoint.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(GluePoint) { type.Base<engine::Behaviour>(); }
