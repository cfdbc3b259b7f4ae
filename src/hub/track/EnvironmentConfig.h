// EnvironmentConfig: the look of one environment of the road, at the root of its resource.
#pragma once

#include "hub/track/RelativeFrequencyList.h"

#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace InfiniteMap {
class TrackManager;
}

class EnvironmentConfig : public engine::Behaviour {
public:
    // Lower bounds inclusive, upper bounds exclusive.
    int MinForegroundDecorations = 7;
    int MaxForegroundDecorations = 8;
    int MinMidgroundDecorations = 2;
    int MaxMidgroundDecorations = 5;
    int MinObstacleItems = 0;
    int MaxObstacleItems = 0;
    engine::Color GroundColor{0, 0, 0, 0};
    engine::Ref<RelativeFrequencyList> ForegroundDecorations;
    engine::Ref<RelativeFrequencyList> MidgroundDecorations;
    engine::Ref<RelativeFrequencyList> ObstacleItems;
    /// Names of the road-edge decoration objects shown in this environment.
    std::vector<std::string> RoadEdgeDecorations;

    /// Every track manager below the configuration, inactive ones included: the background layers.
    const std::vector<InfiniteMap::TrackManager*>& Backgrounds();

    engine::SceneObject* GetRandomForegroundDecoration() { return Draw(ForegroundDecorations); }
    engine::SceneObject* GetRandomMidgroundDecoration() { return Draw(MidgroundDecorations); }
    engine::SceneObject* GetRandomObstacleItem() { return Draw(ObstacleItems); }

private:
    static engine::SceneObject* Draw(const engine::Ref<RelativeFrequencyList>& list) {
        return list ? list->GetRandomElement() : nullptr;
    }
    std::vector<InfiniteMap::TrackManager*> _backgrounds;
};
