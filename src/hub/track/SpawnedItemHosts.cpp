/*
 * Exposes both parent transforms to reflection, which lets them be assigned by field name.
 */
#include "hub/track/SpawnedItemHosts.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(SpawnedItemHosts) {
    type.Base<engine::Behaviour>()
        .Field("MidgroundDecorationsHost", &SpawnedItemHosts::MidgroundDecorationsHost)
        .Field("RoadObstaclesHost", &SpawnedItemHosts::RoadObstaclesHost);
}
