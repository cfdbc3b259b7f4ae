/*
 * Gathers the background layers found below the configuration and registers the fields that the
 * road and background code read.
 */
#include "hub/track/EnvironmentConfig.h"

#include "hub/track/TrackManager.h"

#include "engine/reflect/Reflect.h"

// The result refers to a member that the next call clears and refills, so copy it to keep it. The
// search starts at the children: a track manager on the configuration's own object is not listed.
const std::vector<InfiniteMap::TrackManager*>& EnvironmentConfig::Backgrounds() {
    _backgrounds.clear();
    for (const auto& child : Owner()->Children()) child->GetComponentsInChildren(_backgrounds, true);
    return _backgrounds;
}

ZS_REFLECT(EnvironmentConfig) {
    using T = EnvironmentConfig;
    // With the default midground bounds 2 and 5, a draw gives 2, 3 or 4.
    type.Base<engine::Behaviour>()
        .Field("MinForegroundDecorations", &T::MinForegroundDecorations)
        .Field("MaxForegroundDecorations", &T::MaxForegroundDecorations)
        .Field("MinMidgroundDecorations", &T::MinMidgroundDecorations)
        .Field("MaxMidgroundDecorations", &T::MaxMidgroundDecorations)
        .Field("MinObstacleItems", &T::MinObstacleItems)
        .Field("MaxObstacleItems", &T::MaxObstacleItems)
        .Field("GroundColor", &T::GroundColor)
        .Field("ForegroundDecorations", &T::ForegroundDecorations)
        .Field("MidgroundDecorations", &T::MidgroundDecorations)
        .Field("ObstacleItems", &T::ObstacleItems)
        .Field("RoadEdgeDecorations", &T::RoadEdgeDecorations)
        .Method("GetRandomForegroundDecoration", &T::GetRandomForegroundDecoration)
        .Method("GetRandomMidgroundDecoration", &T::GetRandomMidgroundDecoration)
        .Method("GetRandomObstacleItem", &T::GetRandomObstacleItem);
}
