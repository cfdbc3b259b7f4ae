/*
 * Registers the decoration with reflection and exposes the weight it is drawn by.
 */
#include "hub/track/ForegroundDecoration.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(InfiniteMap::ForegroundDecoration) {
    type.Base<engine::Behaviour>().Field("frequency", &InfiniteMap::ForegroundDecoration::frequency);
}
