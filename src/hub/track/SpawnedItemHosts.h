// SpawnedItemHosts: the parents of the scenery the road drops onto itself, which outlives its piece.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"

#include "engine/transform/Transform.h"

class SpawnedItemHosts : public ZestLib::ManagerBehaviour<SpawnedItemHosts> {
public:
    engine::Ref<engine::Transform> MidgroundDecorationsHost;
    engine::Ref<engine::Transform> RoadObstaclesHost;
};
