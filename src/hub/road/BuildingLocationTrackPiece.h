// BuildingLocationTrackPiece: the road piece a building stands on, with the point the building is put at.
#pragma once

#include "hub/track/TrackPiece.h"

#include "engine/core/Component.h"
#include "engine/transform/Transform.h"

class BuildingLocationTrackPiece : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> buildingLocation;
    engine::Ref<InfiniteMap::TrackPiece> trackPiece;
};
