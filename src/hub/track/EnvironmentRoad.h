// EnvironmentRoad: dresses a track piece from the environment when it starts: colliders on the layer
// "ground", road-edge decorations, foreground and midground scenery, obstacles and the ground colour.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <vector>

class EnvironmentConfig;

namespace InfiniteMap {

class TrackPiece;

class EnvironmentRoad : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> foregroundDecorationParent;
    float verticalOffsetForRoadCollider = -1;

    void Start() override;

private:
    std::vector<engine::SpriteRenderer*> _grounds;
    std::vector<engine::Transform*> _roads;
    EnvironmentConfig* _config = nullptr;
    int _groundLayer = 0;
    float _xMin = 0, _xMax = 0;
};

} // namespace InfiniteMap
